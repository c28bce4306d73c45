/*
 * Checks the window that tells the player they used the wrong kind of input. Calls count in pairs:
 * the first opens the window with nothing to say, so it closes in the next frame, and the second
 * plays a click and a spoken line while a hint blinks. The scene is paused as long as the window
 * is open and resumes when it closes by itself. For that reason the tests that need the message
 * make the call twice, with a frame between them where the window has to close first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/screen/WindowManager.h"
#include "game/activities/ActivityInvalidInputWindow.h"
#include "game/scenes/SceneIds.h"
#include "tests/game/activities/TestActivity.h"
#include "tests/support/GameActivityKit.h"

namespace {

using activitytest::TestActivity;
using game::ActivityInvalidInputWindow;
using testsupport::GameActivityKit;
typedef std::vector<std::string> Names;

testsupport::SceneKitOptions Narrow() {
    testsupport::SceneKitOptions options;
    options.width = 320;
    options.height = 240;
    return options;
}

class InvalidInputWindowTest : public ::testing::Test {
protected:
    InvalidInputWindowTest() : m_kit(Narrow()) {
        TestActivity::WriteArt(m_kit);
        m_kit.Start(game::SceneId::eFillInTheBlank,
                    [](bool first) { return new TestActivity(first, game::SceneId::eFillInTheBlank); });
        m_kit.Pump(2);
        m_kit.Kit().ClearClips();
        // The kit owns the scene; this pointer is good until the scene is left, which one of the
        // tests below does.
        m_scene = m_kit.SceneAs<TestActivity>();
    }

    ActivityInvalidInputWindow& Window() { return m_scene->GetInvalidInputWindow(); }
    // Every state other than closed counts as open, so a window that is just opening or closing is
    // still reported as open.
    bool WindowOpen() { return Window().GetWindowState() != mw::Window::eClosed; }

    GameActivityKit m_kit;
    TestActivity* m_scene = nullptr;
};

TEST_F(InvalidInputWindowTest, TheFirstCallSaysNothingAndTheWindowClosesAgainAtOnce) {
    m_scene->DPadIsInvalid();
    EXPECT_TRUE(WindowOpen());
    EXPECT_TRUE(m_scene->IsPaused());
    // With an empty sequence there is nothing to wait for, so the next frame closes the window and
    // ends the pause.
    EXPECT_TRUE(Window().GetSequencer().IsEmpty());
    m_kit.Pump();
    EXPECT_FALSE(WindowOpen());
    EXPECT_FALSE(m_scene->IsPaused());
    EXPECT_TRUE(m_kit.StartedClips().empty());
}

TEST_F(InvalidInputWindowTest, TheSecondCallSpeaksWhileTheStylusHintBlinksThenResumes) {
    // This call uses up the silent half of the pair, and the frame after it closes the window
    // again, so the next call is the one that speaks.
    m_scene->DPadIsInvalid();
    m_kit.Pump();
    m_scene->DPadIsInvalid();
    m_kit.Pump(3);
    EXPECT_TRUE(WindowOpen());
    EXPECT_TRUE(m_scene->IsPaused());
    EXPECT_EQ((Names{"h_TROM_DeadClickSfx_6", "SLNA0004"}), m_kit.StartedClips());
    EXPECT_TRUE(m_scene->StylusHint()->GetVisible());
    EXPECT_FALSE(m_scene->DPadHint()->GetVisible());

    // It blinks between "Show" and "Blank" for about two seconds.
    std::vector<std::uint32_t> looks;
    // Starts at 3 for the frames already pumped since the second call, so the total covers the
    // whole time the window is open.
    int frames = 3;
    ASSERT_TRUE(m_kit.PumpUntil(
        [&] {
            ++frames;
            const std::uint32_t look = m_scene->StylusHint()->GetCurrentSequenceHash();
            // Adds a look just when it differs from the last one, so a look held over many frames
            // gives a single entry.
            if (looks.empty() || looks.back() != look) looks.push_back(look);
            return !WindowOpen();
        },
        120));
    // Eight entries that begin with Show and end with Blank make four rounds of the blink.
    EXPECT_EQ(8u, looks.size());
    EXPECT_EQ(mw::HashConst("Show"), looks.front());
    EXPECT_EQ(mw::HashConst("Blank"), looks.back());
    EXPECT_FALSE(m_scene->IsPaused());
    EXPECT_FALSE(m_scene->StylusHint()->GetVisible());
    // The frames are turned into milliseconds with the kit's default frame time. This is a lower
    // bound; the 120 given to PumpUntil is the upper one.
    EXPECT_GE(frames * testsupport::SceneKitOptions().frameMs, 2000u);
}

TEST_F(InvalidInputWindowTest, TheStylusMessageBlinksTheDPadHint) {
    m_scene->StylusIsInvalid();
    m_kit.Pump();
    m_scene->StylusIsInvalid();
    m_kit.Pump(3);
    EXPECT_EQ((Names{"h_TROM_DeadClickSfx_6", "SLNA0003"}), m_kit.StartedClips());
    EXPECT_TRUE(m_scene->DPadHint()->GetVisible());
    EXPECT_FALSE(m_scene->StylusHint()->GetVisible());
    const std::uint32_t look = m_scene->DPadHint()->GetCurrentSequenceHash();
    // After three frames the blink may be in either half, so both looks are accepted.
    EXPECT_TRUE(look == mw::HashConst("IdleHighlight") || look == mw::HashConst("Idle"));
    ASSERT_TRUE(m_kit.PumpUntil([&] { return !WindowOpen(); }, 120));
    EXPECT_FALSE(m_scene->DPadHint()->GetVisible());
}

TEST_F(InvalidInputWindowTest, ACallWhileTheMessageRunsIsIgnoredAndDoesNotCount) {
    ActivityInvalidInputWindow& window = Window();
    // Calls the window directly and pumps no frame in this test, so the sequence cannot move on
    // between the calls and its step count can be compared.
    window.DPadIsInvalid(); // the first: nothing
    EXPECT_TRUE(window.GetSequencer().IsEmpty());
    window.DPadIsInvalid(); // the second: the message
    const std::size_t steps = window.GetSequencer().GetCount();
    EXPECT_GT(steps, 0u);
    window.DPadIsInvalid(); // ignored, not counted
    // An unchanged number of steps shows that the third call neither queued a second message nor
    // restarted the first.
    EXPECT_EQ(steps, window.GetSequencer().GetCount());
    window.Close();
    window.DPadIsInvalid(); // counted as the first of a new pair
    EXPECT_TRUE(window.GetSequencer().IsEmpty());
    window.DPadIsInvalid();
    // Were the ignored call counted, the one after Close would have been the speaking half of a
    // pair and this one the silent half.
    EXPECT_FALSE(window.GetSequencer().IsEmpty());
    window.Close();
}

TEST_F(InvalidInputWindowTest, WhileTheMessageRunsTheWindowLetsInputThroughAndPausingClosesIt) {
    m_scene->DPadIsInvalid();
    m_kit.Pump();
    m_scene->DPadIsInvalid();
    m_kit.Pump();
    // False means that the window does not keep the input to itself, and asking must not close it
    // either.
    EXPECT_FALSE(Window().HandleInput());
    EXPECT_TRUE(WindowOpen());
    m_scene->Pause();
    EXPECT_FALSE(WindowOpen());
    EXPECT_FALSE(m_scene->StylusHint()->GetVisible());
    m_kit.Pump(5);
    // The pause asked for by the scene must outlast the one that came with the window. Closing the
    // window normally resumes the scene, so a few frames are pumped to see that no late resume
    // follows.
    EXPECT_TRUE(m_scene->IsPaused());
    EXPECT_FALSE(m_kit.Kit().IsClipPlaying("SLNA0004"));
}

TEST_F(InvalidInputWindowTest, AnOpenWindowGoesWithItsScene) {
    m_scene->DPadIsInvalid();
    m_kit.Pump();
    m_scene->DPadIsInvalid();
    m_kit.Pump();
    // The address is kept as a number because the window goes away with its scene. After the leave
    // it may be compared, but neither m_scene nor the window may be used.
    const std::uintptr_t window = reinterpret_cast<std::uintptr_t>(&Window());
    m_kit.Manager().DoneScene(mwfw::ExitReason::eBack);
    ASSERT_TRUE(m_kit.PumpUntil([&] { return !m_kit.Manager().IsChangePending(); }, 200));
    const mw::WindowManager::WindowList& open = mw::WindowManager::sm_pInstance->GetNormalWindows();
    // Looks through the windows still open for the old address; one left in the list would point
    // to a window that no longer exists.
    for (const mw::Window* w : open) EXPECT_NE(window, reinterpret_cast<std::uintptr_t>(w));
}

TEST(InvalidInputWindowTypeTest, HasItsOwnTypeRecordUnderTheWindow) {
    const mw::TypeInfo& type = ActivityInvalidInputWindow::typeInfo;
    EXPECT_STREQ("ActivityInvalidInputWindow", type.name);
    // The id is the hash of the type's own name, so renaming the type changes both together.
    EXPECT_EQ(mw::HashConst("ActivityInvalidInputWindow"), type.id);
    EXPECT_EQ(&mw::Window::typeInfo, type.parent);
}

} // namespace
