// The assertion handler: its six lines on the debug output and in red on the overlay,
// and its wait for pause or a two-second touch under the manual clock and scripted input.
#ifndef BOOST_ENABLE_ASSERT_HANDLER
#define BOOST_ENABLE_ASSERT_HANDLER
#endif
#include <boost/assert.hpp>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameHost.h"
#include "engine/files/PathRegistry.h"
#include "engine/debug/AssertionHandler.h"
#include "engine/input/Controller.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/text/FontManager.h"
#include "engine/input/Input.h"
#include "engine/screen/ScreenManager.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/FontWriter.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/ScriptedInput.h"
#include "tests/support/TempDir.h"

using testsupport::Rgba;

namespace {

// The height given to the test font, so the overlay's line i starts at pixel row i * 8.
const int kLineHeight = 8;

// The expected text, in output order. The expression, function, file and line must match the
// arguments in Fail().
const char* const kLines[6] = {
    "ERROR: Assertion failed. Please report this message to a programmer.",
    "Expression: x > 1",
    "Function: void Check(int)",
    "File: Check.cpp",
    "Line: 42",
    "Press pause button or hold screen for 2 seconds to continue...",
};

// Player 0's controller for the length of a test: counts the handler's polls and plays
// the script's commands of each poll, which the next poll reads. The handler sleeps
// between polls itself, which moves the manual clock.
class PollHook : public mw::Controller {
public:
    explicit PollHook(testsupport::ScriptedInput& input) : m_input(input) {}
    void Update(mw::ControllerState& state) override {
        // The base class fills the state before the script moves on. A command numbered n thus
        // takes effect in poll n + 1: "4 press pause" ends the wait at poll 5.
        Controller::Update(state);
        m_input.Step(++m_polls);
    }
    std::uint32_t m_polls = 0;

private:
    testsupport::ScriptedInput& m_input;
};

testsupport::FontSpec BoxFont() {
    testsupport::FontSpec spec;
    spec.lineHeight = kLineHeight;
    spec.Box(' ', 0, 5);
    // Every visible ASCII character gets the same box, so a test can probe one fixed pixel of a
    // line's first character whatever the letter is.
    for (int c = 33; c < 127; ++c) spec.Box(static_cast<std::uint16_t>(c), 4, 5);
    return spec;
}

class AssertionHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_profile->titlePath = m_dir / "Title";
        // The font file has to exist before CreateAll makes the font manager and the overlay.
        testsupport::SaveFont(m_dir / "Title/Fonts", "Debug", 7, BoxFont());
        m_clock.Set(10000);
    }
    // Takes the services down in the reverse of the order CreateAll made them. It runs after every
    // test, including those that created none, so Destroy has to accept a missing instance.
    void TearDown() override {
        mw::Input::Destroy();
        mw::DebugOverlay::Destroy();
        mw::FontManager::Destroy();
        mw::ScreenManager::Destroy();
        mw::GameHost::Destroy();
        mw::PathRegistry::Destroy();
    }
    // Leaving out the overlay lets a test see that the handler still waits without it.
    void CreateAll(bool overlay = true) {
        mw::PathRegistry::Create();
        mw::GameHost::Create();
        mw::ScreenManager::Create();
        mw::ScreenManager::GetPtr()->SetActiveScreen(0);
        mw::FontManager::Create();
        if (overlay) mw::DebugOverlay::Create();
        mw::Input::Create(1);
    }
    PollHook& Hook(const std::string& script) {
        std::string error;
        EXPECT_TRUE(m_input.LoadScript(script, &error)) << error;
        // Deletes the previous hook, so a test that calls Hook again must first pop the old
        // controller, or Input would keep a dangling pointer.
        m_hook.reset(new PollHook(m_input));
        mw::Input::s_pInput->PushController(0, m_hook.get());
        return *m_hook;
    }
    static void Fail() { boost::assertion_failed("x > 1", "void Check(int)", "Check.cpp", 42); }

    testsupport::ProfileScope m_profile;
    testsupport::TempDir m_dir;
    testsupport::ManualClockScope m_clock{0};
    testsupport::ScriptedInput m_input;
    std::unique_ptr<PollHook> m_hook;
};

} // namespace

TEST_F(AssertionHandlerTest, WritesSixLinesAndShowsThemInRedOverTheLastFrame) {
    CreateAll();
    glClearColorx(0, 0, 0x10000, 0x10000);
    glClear(GL_COLOR_BUFFER_BIT);
    // The button is down before the handler starts, so its first poll ends the wait. That is why
    // one poll is counted and the clock has not moved.
    m_input.Press(0x400);
    PollHook& hook = Hook("");
    testsupport::DebugCapture debug;
    Fail();
    EXPECT_EQ(1u, hook.m_polls);
    EXPECT_EQ(10000u, m_clock.Now());

    const std::vector<std::string> lines = debug.Lines();
    ASSERT_EQ(6u, lines.size());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(kLines[i], lines[static_cast<std::size_t>(i)]);

    const testsupport::Image img = testsupport::ReadScreen();
    for (int i = 0; i < 6; ++i) EXPECT_EQ((Rgba{255, 0, 0, 255}), img.At(1, i * kLineHeight + 1)) << i;
    // The row just below the six lines and the far corner keep the blue of the last frame, so the
    // handler draws over the picture without clearing it.
    EXPECT_EQ((Rgba{0, 0, 255, 255}), img.At(1, 6 * kLineHeight + 1));
    EXPECT_EQ((Rgba{0, 0, 255, 255}), img.At(479, 271));
    // The handler's lines must not stay in the overlay, or later frames would show them again.
    EXPECT_TRUE(mw::DebugOverlay::sm_pInstance->GetScreenStrings().empty());
}

// With 17 ms counted per poll, 117 polls make 1989 ms and 118 make 2006, the first total to reach
// two seconds. A touch made in poll 1 is seen from poll 2 on, which gives 1 + 118. In the lifted
// case the touch is seen in polls 4 to 115, 112 polls or 1904 ms, and the count starts from
// nothing at poll 121.
TEST_F(AssertionHandlerTest, WaitsForPauseOrATouchHeldFor118Polls) {
    CreateAll();
    const struct {
        const char* what;
        const char* script;
        std::uint32_t polls;
    } cases[] = {
        {"pause", "4 press pause", 5},
        {"a touch held for 118 polls", "1 down 50 50", 1 + 118},
        {"117 polls count only 1989 ms", "1 down 50 50\n118 up\n130 press pause", 131},
        {"a touch lifted after 1.9 s starts the count again", "3 down 100 100\n115 up\n120 down 100 100",
         120 + 118},
        {"pause while touching", "1 down 50 50\n60 press pause", 61},
    };
    for (const auto& c : cases) {
        PollHook& hook = Hook(c.script);
        const std::uint32_t before = m_clock.Now();
        Fail();
        // The last poll ends the wait without a sleep, hence one sleep fewer than polls.
        EXPECT_EQ(c.polls, hook.m_polls) << c.what;
        // 17 ms of sleep between polls.
        EXPECT_EQ(17u * (c.polls - 1), m_clock.Now() - before) << c.what;
        // Pops the hook before the next case replaces it, then releases buttons and touch. The
        // updates afterwards let Input take in the released state, so nothing held carries over
        // into the next case.
        mw::Input::s_pInput->PopController(0);
        m_input.SetButtons(0);
        m_input.Up();
        mw::Input::s_pInput->Update(0);
        mw::Input::s_pInput->Update(0);
    }
}

// Takes away one service after another. The debug output needs none of them, the overlay is
// optional for the wait, and the wait itself depends on the screen manager.
TEST_F(AssertionHandlerTest, MissingServicesSkipTheirPart) {
    testsupport::DebugCapture debug;
    // Nothing exists: the lines are written and the handler returns at once.
    Fail();
    EXPECT_EQ(6u, debug.Lines().size());

    // Without the overlay the wait still happens.
    CreateAll(false);
    PollHook& hook = Hook("2 press pause");
    Fail();
    EXPECT_EQ(3u, hook.m_polls);
    mw::Input::s_pInput->PopController(0);

    // Without the screen manager nothing is presented or waited for.
    mw::ScreenManager::Destroy();
    // Remembers the count reached so far, so the check below shows that this failure polled no
    // further.
    const std::uint32_t polls = hook.m_polls;
    Fail();
    EXPECT_EQ(polls, hook.m_polls);
}

TEST_F(AssertionHandlerTest, BoostAssertCallsTheHandlerAndGoesOn) {
    testsupport::DebugCapture debug;
    int value = 1;
    // The macro reaches the handler because the enabling define stands before the Boost header is
    // included. The handler returns, so execution carries on with the next statement even though
    // the condition was false.
    BOOST_ASSERT(value > 1);
    BOOST_ASSERT_MSG(value > 2, "with a message");
    BOOST_ASSERT(value == 1);
    // Two of the three conditions fail, since value is 1; the third holds and must write nothing.
    EXPECT_EQ(2u, debug.Count("ERROR: Assertion failed."));
    EXPECT_TRUE(debug.Contains("Expression: value > 1"));
    EXPECT_TRUE(debug.Contains("Expression: value > 2"));
    EXPECT_TRUE(debug.Contains("File: " __FILE__));
}
