/*
 * Checks the input service from both ends: what the button, touch and capability calls report, and
 * how a text script is parsed and played into them. ScriptedInput feeds the service directly;
 * InputScript turns text into events ordered by frame, and ScriptPlayer applies those that are due
 * at each step. Touch records wait for each registered queue until it is read, and reading drains
 * it. Button words and the listener list are shared state outside the small service objects, which
 * is why short-lived ones work.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/CButtonKiv.h"
#include "platform/input/CEventKiv.h"
#include "platform/input/CTouchEventQueue.h"
#include "platform/input/HasPlatformCapability.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputService.h"
#include "platform/input/ScriptPlayer.h"
#include "tests/support/ScriptedInput.h"
#include "tests/support/TempDir.h"

namespace {

using platform::input::InputScript;
using platform::input::ScriptEvent;
using platform::input::ScriptPlayer;
using Vornak::Tavi::tTouchData;

// The test framework builds a new fixture, and so a new ScriptedInput, for each test; the tests
// rely on starting with no buttons held.
class PlatformInputTest : public ::testing::Test {
protected:
    testsupport::ScriptedInput m_input;
};

TEST_F(PlatformInputTest, ButtonServiceReportsTheCurrentWord) {
    Vornak::Tavi::CButtonKiv buttons;
    EXPECT_EQ(buttons.GetButtonState2().buttons, 0u);
    m_input.Press(0x10 | 0x800);
    Vornak::Tavi::tButtonState state = buttons.GetButtonState2();
    EXPECT_EQ(state.buttons, 0x810u);
    EXPECT_EQ(state.changed, 0x810u);
    // Reading uses up the change bits: both buttons (0x10 | 0x800 = 0x810) are still held, but
    // nothing changed since the previous read.
    state = buttons.GetButtonState2();
    EXPECT_EQ(state.buttons, 0x810u) << "a state, not changes";
    EXPECT_EQ(state.changed, 0u);
    m_input.Release(0x10);
    EXPECT_EQ(buttons.GetButtonState2().buttons, 0x800u);
}

TEST_F(PlatformInputTest, RegisteredQueuesGetEveryRecordOldestFirst) {
    Vornak::Tavi::CTouchEventQueue a, b, stranger;
    Vornak::Tavi::CEventKiv events;
    EXPECT_EQ(events.RegisterEventListener(&a, 0), 0);
    // Registering a queue twice must not list it twice: the count stays at 2, and a gets two
    // records below, not four.
    events.RegisterEventListener(&a, 0);
    events.RegisterEventListener(&b, 0);
    EXPECT_EQ(platform::input::TouchListenerCount(), 2u);
    m_input.Down(10, -5);
    m_input.Up(479, 271);

    // GetQueue hands out a reference to what arrived since the previous call, so everything about
    // these two records is checked before a is asked again.
    std::vector<tTouchData>& got = a.GetQueue();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].touchState, platform::input::kStylusPressure);
    // The cast reads the 16 bits as signed, so that a position above the screen's edge compares as
    // -5 and not as 65531.
    EXPECT_EQ(static_cast<std::int16_t>(got[0].y), -5);
    EXPECT_EQ(got[1].touchState, 0);
    EXPECT_EQ(got[1].x, 479);
    EXPECT_LT(got[0].sequence, got[1].sequence);
    EXPECT_EQ(b.GetQueue().size(), 2u);
    EXPECT_TRUE(stranger.GetQueue().empty());
    EXPECT_TRUE(a.GetQueue().empty()) << "only what arrived since the previous call";

    events.UnregisterEventListener(&b);
    // Removing a queue that was never registered does nothing; a is still served afterwards.
    events.UnregisterEventListener(&stranger);
    m_input.Down(1, 1);
    EXPECT_EQ(a.GetQueue().size(), 1u);
    EXPECT_TRUE(b.GetQueue().empty());
    {
        // Leaves without unregistering, so its destructor has to do it; otherwise the service
        // would keep a pointer to a dead object. The one listener left is a.
        Vornak::Tavi::CTouchEventQueue shortLived;
        events.RegisterEventListener(&shortLived, 0);
    }
    EXPECT_EQ(platform::input::TouchListenerCount(), 1u) << "a destroyed queue leaves the service";
    events.UnregisterEventListener(&a);
}

TEST_F(PlatformInputTest, CapabilityFiveIsAbsentUnlessATestSetsIt) {
    EXPECT_FALSE(Vornak::Tavi::HasPlatformCapability(5));
    m_input.SetCapability(5, true);
    EXPECT_TRUE(Vornak::Tavi::HasPlatformCapability(5));
    EXPECT_FALSE(Vornak::Tavi::HasPlatformCapability(4));
    // Setting number 40 has no effect that can be seen: the query still answers false.
    platform::SetPlatformCapability(40, true);
    EXPECT_FALSE(Vornak::Tavi::HasPlatformCapability(40));
    m_input.SetCapability(5, false);
    EXPECT_FALSE(Vornak::Tavi::HasPlatformCapability(5));
}

TEST(InputScript, ReadsEveryCommandInFrameOrder) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# a comment\n"
                             "3 press A+b   # trailing comment\n"
                             "1 buttons 0x30\n"
                             "\n"
                             "2 tap 10 -20\n"
                             "3 release HOME+x12+0x1\n"
                             "3 down 5 6\n"
                             "4 move 7 8\n"
                             "5 up\n"
                             "5 up 1 2\n"
                             "6 suspend\n"
                             "7 RESUME\n"
                             "8 buttons none\n",
                             error))
        << error;
    const std::vector<ScriptEvent>& e = script.Events();
    // Events are sorted by frame and keep script order within one. A tap becomes a down and, one
    // frame later, an up: "2 tap" puts its up in frame 3, after the press written above it and
    // before the release written below. Button names ignore case and join with numbers into one
    // word, so HOME+x12+0x1 is 0x901. An up without a position is a kind of its own, with x and y
    // left at 0.
    const struct {
        std::uint32_t frame;
        ScriptEvent::Kind kind;
        std::uint32_t buttons;
        int x, y;
    } expected[] = {
        {1, ScriptEvent::kButtons, 0x30, 0, 0},  {2, ScriptEvent::kDown, 0, 10, -20},
        {3, ScriptEvent::kPress, 0x30, 0, 0},    {3, ScriptEvent::kUp, 0, 10, -20},
        {3, ScriptEvent::kRelease, 0x901, 0, 0}, {3, ScriptEvent::kDown, 0, 5, 6},
        {4, ScriptEvent::kMove, 0, 7, 8},        {5, ScriptEvent::kUpHere, 0, 0, 0},
        {5, ScriptEvent::kUp, 0, 1, 2},          {6, ScriptEvent::kSuspend, 0, 0, 0},
        {7, ScriptEvent::kResume, 0, 0, 0},      {8, ScriptEvent::kButtons, 0, 0, 0},
    };
    ASSERT_EQ(e.size(), sizeof expected / sizeof expected[0]);
    for (std::size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].frame, expected[i].frame) << i;
        EXPECT_EQ(e[i].kind, expected[i].kind) << i;
        EXPECT_EQ(e[i].buttons, expected[i].buttons) << i;
        EXPECT_EQ(e[i].x, expected[i].x) << i;
        EXPECT_EQ(e[i].y, expected[i].y) << i;
    }
    EXPECT_EQ(script.LastFrame(), 8u);
}

TEST(InputScript, RefusesWhatItCannotRead) {
    // Several rows sit just past a limit: frames start at 1, the largest 32-bit frame is refused,
    // buttons must fit 32 bits, and positions must fit a signed 16-bit value, so 32768 and -32769
    // both fail.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 press a", "line 1: bad frame"},
        {"x press a", "line 1: bad frame"},
        {"4294967295 press a", "line 1: bad frame"},
        {"1", "line 1: no command"},
        {"1 jump", "line 1: unknown command"},
        {"1 press", "takes one button list"},
        {"1 press start", "bad buttons"},
        {"1 press a+", "bad buttons"},
        {"1 press 0x100000000", "bad buttons"},
        {"1 down 10", "takes x and y"},
        {"1 down 10 32768", "bad position"},
        {"1 tap -32769 0", "bad position"},
        {"1 up 5", "up takes x and y, or nothing"},
        {"1 suspend now", "suspend takes nothing"},
        {"1 press a\n2 press b\n3 press ?", "line 3:"},
    };
    for (const auto& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
        // A script is taken whole or not at all: in the last row two good lines come before the
        // bad third one, and still no events remain.
        EXPECT_TRUE(script.Events().empty());
    }
    InputScript missing;
    std::string error;
    EXPECT_FALSE(missing.Load("/no/such/script.txt", error));
    EXPECT_EQ("cannot open /no/such/script.txt (No such file or directory)", error);
    // A read that fails says why (address 0 of a process's memory reads as an I/O error):
    // the script is not taken for what came before the fault.
    InputScript failing;
    EXPECT_FALSE(failing.Load("/proc/self/mem", error));
    EXPECT_EQ("cannot read /proc/self/mem (Input/output error)", error);
    // A folder opens and reads as nothing: it must not pass for an empty script.
    testsupport::TempDir dir;
    InputScript folder;
    EXPECT_FALSE(folder.Load(dir.MakeDir("script"), error));
    EXPECT_NE(error.find("is not a file"), std::string::npos) << error;
}

TEST_F(PlatformInputTest, PlayerAppliesEachFrameAndHandsBackHostCommands) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("2 press a\n2 tap 30 40\n4 release a\n4 suspend\n4 resume\n9 down 1 2\n9 up\n", error));
    Vornak::Tavi::CTouchEventQueue queue;
    // The temporary CEventKiv is gone after this statement, but the registration stays, as it
    // belongs to the input service.
    Vornak::Tavi::CEventKiv().RegisterEventListener(&queue, 0);
    ScriptPlayer player(script);

    EXPECT_TRUE(player.Step(1).empty());
    EXPECT_EQ(platform::input::Buttons(), 0u);
    EXPECT_TRUE(player.Step(2).empty());
    EXPECT_EQ(platform::input::Buttons(), 0x10u);
    // Reading here also empties the queue, so the check after frame 3 sees the tap's up alone.
    ASSERT_EQ(queue.GetQueue().size(), 1u);
    player.Step(3);
    std::vector<tTouchData>& up = queue.GetQueue();
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].touchState, 0);
    EXPECT_EQ(up[0].x, 30);
    // Suspend and resume are returned for the caller to carry out, in script order, while the
    // release in the same frame is applied at once and clears the buttons.
    EXPECT_EQ(player.Step(4), (std::vector<ScriptEvent::Kind>{ScriptEvent::kSuspend, ScriptEvent::kResume}));
    EXPECT_EQ(platform::input::Buttons(), 0u);
    EXPECT_FALSE(player.Done());
    // Jumps from frame 4 to 20, and the events of frame 9 must not be lost. The bare up takes the
    // place of the down before it, hence 1, 2.
    player.Step(20);   // skipped frames are caught up
    EXPECT_TRUE(player.Done());
    std::vector<tTouchData>& last = queue.GetQueue();
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[1].touchState, 0);
    EXPECT_EQ(last[1].x, 1);
    EXPECT_EQ(last[1].y, 2);
    Vornak::Tavi::CEventKiv().UnregisterEventListener(&queue);
}

} // namespace
