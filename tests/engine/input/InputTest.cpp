/*
 * Runs the input system one frame at a time and checks what reaches the controllers and the
 * screen. Scripted buttons go to a player's active controller; scripted stylus events queue up as
 * touch records that the screen receives over the following frames. The fixture builds host,
 * screen manager and input in that order and tears them down in reverse. Frame is what moves
 * queued input on, so the number of Frame calls and their steps are part of what a test checks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameHost.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "engine/input/ScriptController.h"
#include "platform/input/InputService.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/ScriptedInput.h"

namespace {

using mw::FixedPoint;
using mw::Input;
using mw::Screen;
using mw::Vector2;

// The engine's clock, screen (480 x 272 on the headless display) and input, with
// scripted buttons and stylus; Frame runs one frame's input step at a given time.
class InputTest : public ::testing::Test {
protected:
    // The clock is set before the host is created, so the host starts at 10000 ms, and m_time must
    // match or the first Frame would move time by the wrong step.
    void SetUp() override {
        m_clock.Set(10000);
        mw::GameHost::Create();
        mw::ScreenManager::Create();
        Input::Create(1);
        m_screen = mw::ScreenManager::Get();
        m_time = 10000;
    }
    void TearDown() override {
        Input::Destroy();
        mw::ScreenManager::Destroy();
        mw::GameHost::Destroy();
    }

    // The clock moves first, then the host, then input, so that input runs at the new time; the
    // milliseconds between two touches are the sum of the steps between them.
    void Frame(std::uint32_t step = 33) {
        m_time += step;
        m_clock.Set(m_time);
        mw::GameHost::s_pGameHost->Update();
        Input::s_pInput->Update(0);
    }
    const Screen::MultiTouchState& Touch() const { return m_screen->GetTouchList().at(0); }
    std::size_t TouchCount() const { return m_screen->GetTouchList().size(); }

    testsupport::ProfileScope m_profile;
    testsupport::ManualClockScope m_clock{0};
    testsupport::ScriptedInput m_input;
    Screen* m_screen = nullptr;
    std::uint32_t m_time = 0;
};

TEST_F(InputTest, CreateReplacesAndEachPlayerHasAController) {
    Input* first = Input::s_pInput;
    EXPECT_EQ(first->GetPlayerCount(), 1);
    EXPECT_NE(first->GetController(Input::s_Player1Controller), nullptr);
    EXPECT_EQ(first->GetController(1), nullptr);
    EXPECT_EQ(platform::input::TouchListenerCount(), 1u);
    // From here on first points at the replaced input, so the test goes through s_pInput again.
    Input::Create(3);
    EXPECT_EQ(Input::s_pInput->GetPlayerCount(), 3);
    EXPECT_NE(Input::s_pInput->GetController(2), nullptr);
    EXPECT_NE(Input::s_pInput->GetController(0), Input::s_pInput->GetController(1));
    EXPECT_EQ(platform::input::TouchListenerCount(), 1u) << "the replaced input left the event service";
    Input::Destroy();
    EXPECT_EQ(Input::s_pInput, nullptr);
    EXPECT_EQ(platform::input::TouchListenerCount(), 0u);
    Input::Destroy();
}

TEST_F(InputTest, ButtonsReachTheActiveControllerEveryFrame) {
    mw::Controller* c = Input::s_pInput->GetController(0);
    m_input.Press(0x10);
    Frame();
    EXPECT_EQ(c->m_Triggered, 0x10u);
    EXPECT_EQ(Input::s_pInput->m_ControllerState.m_Buttons, 0x10u);
    m_input.Press(0x4);
    Frame();
    EXPECT_EQ(c->m_Held, 0x10u);
    EXPECT_EQ(c->m_Triggered, 0x4u);
    m_input.SetButtons(0);
    Frame();
    EXPECT_EQ(c->m_Released, 0x14u);
    // The d-pad turns with the screen.
    m_screen->SetOrientation(2);
    m_input.Press(0x4);
    Frame();
    EXPECT_EQ(c->m_Triggered, 0x2u);
}

TEST_F(InputTest, PressAndReleaseInOneFrameReachTheScreenOneFrameApart) {
    m_input.Down(240, 136);
    m_input.Up(240, 136);
    Frame();
    ASSERT_EQ(TouchCount(), 1u);
    EXPECT_TRUE(Touch().m_bPressed);
    EXPECT_TRUE(Touch().m_bDown);
    EXPECT_EQ(Touch().m_DownPosition, Vector2(FixedPoint(240), FixedPoint(136)));
    // The press stays first (it is applied once more) and the release waits behind it.
    EXPECT_EQ(Input::s_pInput->GetPendingTouchCount(), 2u);

    // This frame applies the press again, drops it and goes on to the release, which in turn stays
    // for the next frame. Two records thus take three frames to leave the queue.
    Frame();
    EXPECT_TRUE(Touch().IsTouchReleased());
    EXPECT_FALSE(Touch().m_bDown);
    EXPECT_EQ(Touch().m_TapCount, 1);

    // Applied again: nothing changes but the edge, and it is no double tap.
    Frame();
    EXPECT_FALSE(Touch().IsTouchReleased());
    EXPECT_FALSE(Touch().m_bDown);
    EXPECT_EQ(Touch().m_TapCount, 1);
    // The release comes a second time 33 ms after the first, well inside the double-tap time, so a
    // repeated record must not be counted as another tap.
    EXPECT_FALSE(m_screen->WasTouchDoubleTap());
    EXPECT_EQ(Input::s_pInput->GetPendingTouchCount(), 0u);
    EXPECT_EQ(TouchCount(), 1u);
}

TEST_F(InputTest, DragInOneFrameArrivesAsItsLatestPoint) {
    m_input.Down(10, 10);
    // The last move is to 10 + 200 = 210, 10 + 100 = 110. Moves are folded into the waiting press,
    // so the screen sees the stylus land there and (10, 10) is lost.
    for (int i = 1; i <= 20; ++i) m_input.Move(10 + i * 10, 10 + i * 5);
    Frame();
    ASSERT_EQ(TouchCount(), 1u);
    EXPECT_TRUE(Touch().m_bPressed);
    EXPECT_EQ(Touch().m_DownPosition, Vector2(FixedPoint(210), FixedPoint(110)));
    EXPECT_EQ(Input::s_pInput->GetLastTouchSample().m_PixelX, 210);
    EXPECT_EQ(Input::s_pInput->GetLastTouchSample().m_Value, FixedPoint(1));

    Frame();   // the down record again: the pressed edge ends
    EXPECT_FALSE(Touch().m_bPressed);
    EXPECT_TRUE(Touch().m_bDown);

    // The moves coalesce; the release is the frame's one change.
    m_input.Move(300, 200);
    m_input.Move(310, 210);
    m_input.Up(320, 220);
    // With no press ahead of it, the release does not have to wait a frame. The moves leave (310,
    // 210) as the current position, and the release point goes to m_UpPosition instead.
    Frame();
    EXPECT_TRUE(Touch().IsTouchReleased());
    EXPECT_EQ(Touch().m_CurrentPosition, Vector2(FixedPoint(310), FixedPoint(210)));
    EXPECT_EQ(Touch().m_UpPosition, Vector2(FixedPoint(320), FixedPoint(220)));
    EXPECT_EQ(Touch().m_DownPosition, Vector2(FixedPoint(210), FixedPoint(110)));
}

// Each row: a tap, a pause of gap ms, a second tap; the second release's tap count.
TEST_F(InputTest, SecondReleaseWithin499MsIsADoubleTap) {
    const struct {
        std::uint32_t gap;
        std::uint16_t taps;
    } cases[] = {{100, 2}, {499, 2}, {500, 1}, {2000, 1}};
    // The gap runs from release to release. The first release is at T; the frames then add 1, gap
    // - 2 and 1, so for 499 the second comes at T + 1 + 497 + 1 = T + 499 and makes a double tap,
    // while T + 500 does not. A gap must be at least 2, since the unsigned subtraction would wrap.
    for (const auto& c : cases) {
        // Tap: down and up in one frame; the release reaches the screen one frame later.
        m_input.Down(100, 100);
        m_input.Up(100, 100);
        // The long step puts this tap's release 1002 ms after the previous row's last one, so a
        // row can't pair with the row before.
        Frame(1000);
        Frame(1);
        ASSERT_TRUE(Touch().IsTouchReleased());
        EXPECT_EQ(Touch().m_TapCount, 1) << "a first tap is never double";
        Frame(1);
        m_input.Down(100, 100);
        m_input.Up(100, 100);
        Frame(c.gap - 2);
        Frame(1);
        ASSERT_TRUE(Touch().IsTouchReleased());
        EXPECT_EQ(Touch().m_TapCount, c.taps) << "gap " << c.gap;
        EXPECT_EQ(m_screen->WasTouchDoubleTap(), c.taps == 2) << "gap " << c.gap;
        Frame(1);
        EXPECT_EQ(Touch().m_TapCount, c.taps) << "the record applied again keeps its count";
    }
}

TEST_F(InputTest, FirstReleaseSoonAfterStartIsASingleTap) {
    // The host clock starts at 0, like the release time.
    mw::GameHost::Destroy();
    // Two frames of 33 ms put the release at 66 ms. Measured against a last release time still at
    // 0, that would look like a second tap within 500 ms, so "no earlier tap" must be told apart
    // from a tap at 0.
    m_clock.Set(0);
    mw::GameHost::Create();
    m_time = 0;
    m_input.Down(5, 5);
    m_input.Up(5, 5);
    Frame();
    Frame();
    ASSERT_TRUE(Touch().IsTouchReleased());
    EXPECT_EQ(Touch().m_TapCount, 1);
}

TEST_F(InputTest, ResumeReleasesTheStylusAndDropsWhatWasQueued) {
    m_input.Down(50, 60);
    Frame();
    Frame();
    ASSERT_TRUE(Touch().m_bDown);
    Input::s_pInput->Suspend();
    m_input.Move(70, 80);
    m_input.Up(70, 80);
    m_input.Down(1, 1);
    // Resume lets go of the touch at once, without a Frame, and at the last position the screen
    // was given (50, 60), not at the queued (70, 80).
    Input::s_pInput->Resume();
    EXPECT_TRUE(Touch().IsTouchReleased());
    EXPECT_EQ(Touch().m_UpPosition, Vector2(FixedPoint(50), FixedPoint(60)));
    EXPECT_TRUE(Touch().m_bCancelled) << "the wake let it go, not the child";
    EXPECT_EQ(Input::s_pInput->GetPendingTouchCount(), 0u);
    Frame();
    ASSERT_EQ(TouchCount(), 1u);
    EXPECT_FALSE(Touch().m_bDown) << "nothing of the suspension arrives";
    EXPECT_FALSE(Touch().m_bPressed);
    // Pending records are dropped too: the release behind this press never comes.
    m_input.Down(10, 10);
    m_input.Up(10, 10);
    Frame();
    ASSERT_TRUE(Touch().m_bPressed);
    EXPECT_FALSE(Touch().m_bCancelled);
    EXPECT_EQ(Input::s_pInput->GetPendingTouchCount(), 2u);
    Input::s_pInput->Resume();
    EXPECT_EQ(Input::s_pInput->GetPendingTouchCount(), 0u);
    EXPECT_TRUE(Touch().IsTouchReleased()) << "Resume released it";
    Frame();
    Frame();
    EXPECT_FALSE(Touch().m_bDown);
    EXPECT_FALSE(Touch().m_bPressed);
}

TEST_F(InputTest, TouchesFollowTheScreenOrientation) {
    m_screen->SetOrientation(1);
    m_input.Down(479, 0);   // the device's top-right corner is the turned screen's top-left
    Frame();
    EXPECT_EQ(Touch().m_DownPosition, Vector2(FixedPoint(0), FixedPoint(0)));
}

TEST_F(InputTest, ControllerStacksActivateTheFront) {
    Input* input = Input::s_pInput;
    mw::Controller* base = input->GetController(0);
    // Input does not own a pushed controller: this one is pushed again after a pop. Being a local,
    // it has to be off the controller stack before it goes out of scope.
    mw::ScriptController script(false);
    m_input.Press(0x10);
    Frame();
    ASSERT_EQ(base->m_Triggered, 0x10u);

    input->PushController(0, &script);
    EXPECT_EQ(input->GetController(0), &script);
    EXPECT_EQ(base->m_Current, 0u) << "the covered controller is cleared";
    script.SetButtonPressed(0x20, true);
    Frame();
    EXPECT_EQ(script.m_Current, 0x20u);
    EXPECT_EQ(base->m_Current, 0u) << "only the active controller updates";

    input->PopController(0);
    EXPECT_EQ(input->GetController(0), base);
    Frame();
    EXPECT_EQ(base->m_Triggered, 0x10u) << "a button still held is a new press";

    input->PushController(0, &script);
    input->RemoveController(0, &script);
    EXPECT_EQ(input->GetController(0), base);
    // None of these three calls may change anything: script is already gone, and base is the last
    // controller, which a player can't be left without.
    input->RemoveController(0, &script);
    input->PopController(0);
    input->RemoveController(0, base);
    EXPECT_EQ(input->GetController(0), base) << "the last controller stays";
    input->PushController(7, &script);
    input->PopController(7);
    EXPECT_EQ(input->GetController(7), nullptr);
}

TEST_F(InputTest, CloseAppTellsEveryListener) {
    struct Listener : mw::EventListener<Input> {
        void OnEventOccurred(Input* source, const mw::EventData* data) override {
            sources.push_back(source);
            types.push_back(data->type);
        }
        std::vector<Input*> sources;
        std::vector<std::uint32_t> types;
    } a, b;
    Input::s_pInput->AddListener(&a);
    Input::s_pInput->AddListener(&b);
    Input::s_pInput->CloseApp();
    EXPECT_EQ(a.types, (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(b.sources, (std::vector<Input*>{Input::s_pInput}));
}

TEST_F(InputTest, AutomaticOrientationFollowsTheInputAccelerometer) {
    mw::Accelerometer& accelerometer = Input::s_pInput->GetAccelerometer();
    mw::AccelerometerState tilt;
    tilt.x = FixedPoint(0.75);

    m_screen->EnableAutoOrientation(false);   // never on: nothing changes
    EXPECT_FALSE(accelerometer.HasListener(m_screen));
    accelerometer.UpdateAccelerometerState(tilt);
    EXPECT_EQ(m_screen->GetOrientation(), 0u);

    m_screen->EnableAutoOrientation(true);
    m_screen->EnableAutoOrientation(true);
    EXPECT_TRUE(m_screen->IsAutoOrientationEnabled());
    EXPECT_EQ(accelerometer.ListenerCount(), 1u) << "on twice is one subscription";
    tilt.x = FixedPoint(-0.75);
    accelerometer.UpdateAccelerometerState(tilt);
    EXPECT_EQ(m_screen->GetOrientation(), 1u);

    // Bit n allows orientation n, so 1 | 8 permits 0 and 3. The tilt asks for 2 and is refused,
    // and the screen stays at 1 although that is not in the mask either: narrowing the mask does
    // not turn the screen by itself.
    m_screen->m_AllowedOrientations = 1u | 8u;
    tilt.x = FixedPoint(0.75);
    accelerometer.UpdateAccelerometerState(tilt);
    EXPECT_EQ(m_screen->GetOrientation(), 1u) << "orientation 2 is not allowed";

    m_screen->EnableAutoOrientation(false);
    EXPECT_FALSE(accelerometer.HasListener(m_screen));
    tilt.x = FixedPoint();
    tilt.y = FixedPoint(0.75);
    accelerometer.UpdateAccelerometerState(tilt);
    EXPECT_EQ(m_screen->GetOrientation(), 1u);

    // A screen destroyed while following leaves the listener list.
    {
        // The inner scope ends this screen's life before the count is taken; if it stayed
        // subscribed, the accelerometer would be left with a dangling listener.
        Screen other(3, 100, 100, 100, 100);
        other.EnableAutoOrientation(true);
        EXPECT_TRUE(accelerometer.HasListener(&other));
    }
    EXPECT_EQ(accelerometer.ListenerCount(), 0u);
}

TEST(AutoOrientation, AsksForOneSecondUnlessTheSavedIntervalIsUsable) {
    // A saved interval counts when it lies between 0 and 1 second; otherwise 1 is used. Both sides
    // go through FixedPoint, so 0.01 compares equal although it is stored as 655/65536.
    const struct {
        double saved, asked;
    } cases[] = {{0.5, 0.5}, {0, 1.0}, {2.0, 1.0}, {1.0, 1.0}, {0.01, 0.01}};
    for (const auto& c : cases) {
        EXPECT_EQ(Screen::AutoOrientationInterval(FixedPoint(c.saved)), FixedPoint(c.asked)) << c.saved;
    }
    // Without the input singleton, switching on does nothing.
    Screen lonely(0, 10, 10, 10, 10);
    lonely.EnableAutoOrientation(true);
    EXPECT_FALSE(lonely.IsAutoOrientationEnabled());
}

} // namespace
