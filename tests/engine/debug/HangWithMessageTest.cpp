// The message screen's own loop under the manual clock and scripted buttons: when it
// ends, and the wrapped green text of its last frame read back from headless GL.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameHost.h"
#include "engine/files/PathRegistry.h"
#include "engine/input/Controller.h"
#include "engine/text/FontManager.h"
#include "engine/debug/HangWithMessage.h"
#include "engine/input/Input.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/WindowManager.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/FontWriter.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/ScriptedInput.h"
#include "tests/support/TempDir.h"

using testsupport::Image;
using testsupport::Rgba;

namespace {

const std::uint32_t kA = 0x10;
const int kLineHeight = 12;
const int kAdvance = 11;
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlack{0, 0, 0, 255};

// Player 0's controller for the length of a test. Input::Update calls it once per pass of
// the loop: it moves the manual clock on by one frame (what the device's swap waits for)
// and plays the script's commands of this pass, which the next pass reads.
class PassHook : public mw::Controller {
public:
    struct Pass {
        std::uint32_t time;
        bool pressedA;
        bool heldA;
    };
    PassHook(testsupport::ManualClockScope& clock, testsupport::ScriptedInput& input, std::uint32_t frameMs)
        : m_clock(clock), m_input(input), m_frameMs(frameMs) {}

    void Update(mw::ControllerState& state) override {
        Controller::Update(state);
        m_passes.push_back(Pass{mw::GameHost::s_pGameHost->m_CurrentTime, GetTriggeredButtons(kA) != 0,
                                GetHeldButtons(kA) != 0});
        m_clock.Advance(m_frameMs);
        m_input.Step(static_cast<std::uint32_t>(m_passes.size()));
    }
    std::vector<Pass> m_passes;

private:
    testsupport::ManualClockScope& m_clock;
    testsupport::ScriptedInput& m_input;
    std::uint32_t m_frameMs;
};

// Every printable character a solid box 10 pixels wide with an advance of 11.
testsupport::FontSpec BoxFont() {
    testsupport::FontSpec spec;
    spec.lineHeight = kLineHeight;
    spec.Box(' ', 0, kAdvance);
    for (int c = 33; c < 127; ++c) spec.Box(static_cast<std::uint16_t>(c), 10, kAdvance);
    return spec;
}

// A 320 x 240 screen, so the message's 320 x 240 space is drawn pixel for pixel.
class HangWithMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_profile->titlePath = m_dir / "Title";
        m_profile->screenWidth = 320;
        m_profile->screenHeight = 240;
        testsupport::SaveFont(m_dir / "Title/Fonts", "VKCurry", 12, BoxFont());
        m_clock.Set(10000);
        mw::PathRegistry::Create();
        mw::GameHost::Create();
        mw::ScreenManager::Create();
        mw::ScreenManager::GetPtr()->SetActiveScreen(0);
        mw::WindowManager::Create();
        mw::FontManager::Create();
        mw::Input::Create(1);
        mw::GameHost::s_pGameHost->Update();
    }
    void TearDown() override {
        mw::Input::Destroy();
        mw::FontManager::Destroy();
        mw::WindowManager::Destroy();
        mw::ScreenManager::Destroy();
        mw::GameHost::Destroy();
        mw::PathRegistry::Destroy();
    }
    PassHook& Hook(std::uint32_t frameMs, const std::string& script) {
        std::string error;
        EXPECT_TRUE(m_input.LoadScript(script, &error)) << error;
        m_hook.reset(new PassHook(m_clock, m_input, frameMs));
        mw::Input::s_pInput->PushController(0, m_hook.get());
        return *m_hook;
    }
    // The box of character i of line `line` is green.
    static bool GlyphAt(const Image& img, int line, int i) {
        return img.At(i * kAdvance + 5, line * kLineHeight + 6) == kGreen;
    }

    testsupport::ProfileScope m_profile;
    testsupport::TempDir m_dir;
    testsupport::ManualClockScope m_clock{0};
    testsupport::ScriptedInput m_input;
    std::unique_ptr<PassHook> m_hook;
};

} // namespace

TEST_F(HangWithMessageTest, EndsOnTheFirstNewPressOfAAfterFiveSeconds) {
    const struct {
        const char* what;
        std::uint32_t frameMs;
        const char* script;
        std::size_t passes;
    } cases[] = {
        {"a press at 5001 ms ends it", 5001, "1 press a", 2},
        {"a press at exactly 5000 ms does not", 1000, "5 press a\n6 release a\n7 press a", 8},
        {"early presses and a press held across 5000 ms are ignored", 17,
         "10 press a\n12 release a\n250 press a\n300 release a\n320 press a", 321},
    };
    for (const auto& c : cases) {
        PassHook& hook = Hook(c.frameMs, c.script);
        const std::uint32_t start = mw::GameHost::s_pGameHost->m_CurrentTime;
        mw::HangWithMessage("Press A: %d", 1);
        ASSERT_EQ(c.passes, hook.m_passes.size()) << c.what;
        const PassHook::Pass& last = hook.m_passes.back();
        EXPECT_TRUE(last.pressedA) << c.what;
        EXPECT_GT(last.time - start, 5000u) << c.what;
        for (std::size_t i = 0; i + 1 < hook.m_passes.size(); ++i) {
            const PassHook::Pass& p = hook.m_passes[i];
            EXPECT_FALSE(p.pressedA && p.time - start > 5000) << c.what << " pass " << i + 1;
        }
        mw::Input::s_pInput->PopController(0);
        m_input.SetButtons(0);
        mw::GameHost::s_pGameHost->Update();
    }
    // The long case saw both early presses and A held past 5000 ms.
    const std::vector<PassHook::Pass>& p = m_hook->m_passes;
    EXPECT_TRUE(p[10].pressedA);
    EXPECT_TRUE(p[250].pressedA);
    EXPECT_TRUE(p[298].heldA && p[298].time > 5000);
}

TEST_F(HangWithMessageTest, ShortTextIsOneLineLongTextWrapsPastThe318PixelMark) {
    const struct {
        const char* what;
        std::string text;
        std::vector<int> lineLengths; // characters drawn per line
    } cases[] = {
        {"28 boxes (308 pixels)", std::string(28, 'A'), {28}},
        {"29 boxes measure 319: the crossing box stays", std::string(29, 'A'), {29}},
        {"40 boxes", std::string(40, 'B'), {29, 11}},
        {"a space moves the pen", "AB CD", {5}},
    };
    for (const auto& c : cases) {
        Hook(5001, "1 press a");
        mw::HangWithMessage("%s", c.text.c_str());
        const Image img = testsupport::ReadScreen();
        for (std::size_t line = 0; line < c.lineLengths.size(); ++line) {
            const std::string& t = c.text;
            (void)t;
            for (int i = 0; i < c.lineLengths[line]; ++i) {
                const bool blank = c.text == "AB CD" && i == 2;
                EXPECT_EQ(!blank, GlyphAt(img, static_cast<int>(line), i)) << c.what << " line " << line << " char " << i;
            }
            EXPECT_FALSE(GlyphAt(img, static_cast<int>(line), c.lineLengths[line])) << c.what << " line " << line;
        }
        EXPECT_FALSE(GlyphAt(img, static_cast<int>(c.lineLengths.size()), 0)) << c.what;
        // The backdrop covers the screen in black.
        EXPECT_EQ(kBlack, img.At(319, 239)) << c.what;
        mw::Input::s_pInput->PopController(0);
        m_input.SetButtons(0);
    }
}

TEST_F(HangWithMessageTest, TextIsCutTo254CharactersAndLinesBeyond200GlyphsAreDropped) {
    Hook(5001, "1 press a");
    mw::HangWithMessage("%s", std::string(300, 'C').c_str());
    const Image img = testsupport::ReadScreen();
    // 254 characters: eight lines of 29 and one of 22. The surface holds 200 glyphs, so
    // lines 7 and 8 (to 203 and 232) do not fit, and the last (to 196) still does.
    for (int line = 0; line < 6; ++line) EXPECT_TRUE(GlyphAt(img, line, 28)) << line;
    EXPECT_FALSE(GlyphAt(img, 6, 0));
    EXPECT_FALSE(GlyphAt(img, 7, 0));
    EXPECT_TRUE(GlyphAt(img, 8, 21));
    EXPECT_FALSE(GlyphAt(img, 8, 22));
    EXPECT_FALSE(GlyphAt(img, 9, 0));
    // The font is released again.
    EXPECT_EQ(0u, mw::FontManager::sm_pInstance->GetFontCount());
}

TEST(HangWithMessage, WithoutTheServicesOnlyWritesTheMessage) {
    testsupport::DebugCapture debug;
    mw::HangWithMessage("Nothing to show %s on", "it");
    EXPECT_TRUE(debug.Contains("HangWithMessage: Nothing to show it on"));
}
