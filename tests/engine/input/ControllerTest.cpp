/*
 * Checks how raw button words become the current, triggered, held and released masks of a
 * controller, and what button maps, the enable mask, d-pad turning and scripted buttons do to them
 * on the way. The masks compare one update with the one before, so the calls within a test often
 * build on each other and can't be reordered freely. Frame calls UpdateButtons with turning off;
 * the turn fixture goes through Update instead, where the shared screen's orientation and a
 * platform capability pick the turn.
 */
#include <gtest/gtest.h>

#include "engine/input/ButtonMap.h"
#include "engine/input/Controller.h"
#include "engine/screen/ScreenManager.h"
#include "engine/input/ScriptController.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/ScriptedInput.h"

namespace {

using mw::Controller;
using mw::ControllerState;
using mw::ScriptController;

enum : std::uint32_t {
    kUp = 0x1, kDown = 0x2, kRight = 0x4, kLeft = 0x8, kA = 0x10, kB = 0x20, kL = 0x40, kR = 0x80,
    kHome = 0x100, kHint = 0x200, kPause = 0x400, kX12 = 0x800
};

// Runs one frame of raw bits through the controller, unturned.
void Frame(Controller& c, std::uint32_t raw) { c.UpdateButtons(raw, false); }

TEST(Controller, PressHoldReleaseAcrossFrames) {
    Controller c;
    const struct {
        std::uint32_t raw, current, triggered, held, released;
    } frames[] = {
        {kA, kA, kA, 0, 0},
        {kA | kB, kA | kB, kB, kA, 0},
        {kB, kB, 0, kB, kA},
        {0, 0, 0, 0, kB},
        {0, 0, 0, 0, 0},
        {kA | kPause | kX12, kA | kPause | kX12, kA | kPause | kX12, 0, 0},
    };
    // One controller runs through all rows, so each row's previous buttons are those of the row
    // above. Triggered is current without previous, held is both, released is previous without
    // current: in row two raw 0x30 follows 0x10, giving triggered 0x20 and held 0x10.
    for (const auto& f : frames) {
        Frame(c, f.raw);
        EXPECT_EQ(c.m_Current, f.current) << f.raw;
        EXPECT_EQ(c.m_Triggered, f.triggered) << f.raw;
        EXPECT_EQ(c.m_Held, f.held) << f.raw;
        EXPECT_EQ(c.m_Released, f.released) << f.raw;
    }
    EXPECT_EQ(c.GetTriggeredButtons(kA | kX12), kA | kX12);
    EXPECT_EQ(c.GetTriggeredButtons(kB), 0u);
    // Previous is now 0xC10 and raw is 0x10, so held is 0x10 and released 0xC00; asking for kPause
    // narrows that to 0x400.
    Frame(c, kA);
    EXPECT_EQ(c.GetHeldButtons(0xFFFFFFFFu), kA);
    EXPECT_EQ(c.GetReleasedButtons(kPause), kPause);
}

TEST(Controller, ButtonMapsRemapEveryButton) {
    const std::uint32_t all = 0xFFF;
    // Sideways turns the d-pad by a quarter and sends both kHint and kPause to kPause, so two raw
    // bits can end as one and the raw word can't be recovered from m_Current.
    const struct {
        const mw::ButtonMap* map;
        std::uint32_t raw, expected;
    } cases[] = {
        {&mw::ButtonMapNormal, all, all},
        {&mw::ButtonMapNull, all, 0},
        {&mw::ButtonMapSideways, kRight, kUp},
        {&mw::ButtonMapSideways, kLeft, kDown},
        {&mw::ButtonMapSideways, kUp, kLeft},
        {&mw::ButtonMapSideways, kDown, kRight},
        {&mw::ButtonMapSideways, kHint | kPause, kPause},
        {&mw::ButtonMapSideways, kHint, kPause},
        {&mw::ButtonMapSideways, kA | kB | kL | kR | kHome | kX12, kA | kB | kL | kR | kHome | kX12},
    };
    for (const auto& c : cases) {
        Controller controller;
        controller.SetButtonMap(*c.map);
        Frame(controller, c.raw);
        EXPECT_EQ(controller.m_Current, c.expected) << c.raw;
    }
}

TEST(Controller, EnableMaskHidesButtonsWhateverTheMap) {
    Controller c;
    c.SetButtonMap(mw::ButtonMapSideways);
    // kHint has to go before the map is applied: Sideways would turn it into kPause (0x400), which
    // this mask lets through, and m_Current would be 0x410 instead of 0x10.
    c.m_EnableMask = ~kHint;
    Frame(c, kHint | kA);
    EXPECT_EQ(c.m_Current, kA);
    c.Clear();
    EXPECT_EQ(c.m_EnableMask, 0xFFFFFFFFu);
    EXPECT_EQ(c.m_Current, 0u);
    // SetButtonMap clears too.
    Frame(c, kA);
    c.SetButtonMap(mw::ButtonMapNormal);
    EXPECT_EQ(c.m_Current, 0u);
    Frame(c, kA);
    EXPECT_EQ(c.m_Triggered, kA) << "a button still held after Clear is a new press";
}

TEST(Controller, ButtonStatePacksFourSixteenBitMasks) {
    Controller c;
    Frame(c, kA | kB);
    Frame(c, kB | kX12);
    // From the top, the sixteen-bit fields are current 0x820, previous 0x30, triggered 0x800 and
    // released 0x10, so the word is 0x0820003008000010. Held has no field; current and previous
    // together give it, 0x820 & 0x30 = 0x20.
    const std::uint64_t packed = c.GetButtonState();
    EXPECT_EQ(packed, (static_cast<std::uint64_t>(kB | kX12) << 48) | (static_cast<std::uint64_t>(kA | kB) << 32) |
                          (static_cast<std::uint64_t>(kX12) << 16) | kA);
    Controller d;
    d.SetButtonState(packed);
    EXPECT_EQ(d.m_Current, kB | kX12);
    EXPECT_EQ(d.m_Previous, kA | kB);
    EXPECT_EQ(d.m_Triggered, kX12);
    EXPECT_EQ(d.m_Released, kA);
    EXPECT_EQ(d.m_Held, kB);
}

TEST(Controller, DpadTurnFollowsOrientationAndCapability) {
    using T = Controller;
    const struct {
        std::uint32_t orientation;
        T::eDpadTurn absent, present;
    } table[] = {{0, T::eTurnNone, T::eTurnQuarterA},  {1, T::eTurnQuarterB, T::eTurnNone},
                 {2, T::eTurnQuarterA, T::eTurnHalf},  {3, T::eTurnHalf, T::eTurnQuarterB},
                 {4, T::eTurnDropped, T::eTurnDropped}, {0xFFFFFFFFu, T::eTurnDropped, T::eTurnDropped}};
    // The first argument switches turning on; with false even an orientation above 3, which
    // otherwise drops the d-pad, gives eTurnNone.
    for (const auto& row : table) {
        EXPECT_EQ(T::ChooseDpadTurn(true, row.orientation, false), row.absent) << row.orientation;
        EXPECT_EQ(T::ChooseDpadTurn(true, row.orientation, true), row.present) << row.orientation;
        EXPECT_EQ(T::ChooseDpadTurn(false, row.orientation, true), T::eTurnNone) << row.orientation;
    }
}

// The d-pad through a real screen's orientation and the platform's capability 5.
class ControllerTurnTest : public ::testing::Test {
protected:
    void SetUp() override { mw::ScreenManager::Create(); }
    void TearDown() override { mw::ScreenManager::Destroy(); }
    testsupport::ProfileScope m_profile;
    testsupport::ScriptedInput m_input;
};

TEST_F(ControllerTurnTest, DpadAndShouldersTurnWithTheScreen) {
    const std::uint32_t raws[6] = {kRight, kLeft, kUp, kDown, kR, kL};
    // The half turn, orientation 3 without the capability or 2 with it, also swaps the shoulders;
    // the quarter turns leave them alone. Orientation 7, outside the range 0 to 3, removes the
    // d-pad and shoulder bits.
    const struct {
        std::uint32_t orientation;
        bool capability;
        std::uint32_t expected[6]; // for raw right, left, up, down, right shoulder, left shoulder
    } cases[] = {
        {0, false, {kRight, kLeft, kUp, kDown, kR, kL}},
        {1, false, {kUp, kDown, kLeft, kRight, kR, kL}},
        {2, false, {kDown, kUp, kRight, kLeft, kR, kL}},
        {3, false, {kLeft, kRight, kDown, kUp, kL, kR}},
        {0, true, {kDown, kUp, kRight, kLeft, kR, kL}},
        {1, true, {kRight, kLeft, kUp, kDown, kR, kL}},
        {2, true, {kLeft, kRight, kDown, kUp, kL, kR}},
        {3, true, {kUp, kDown, kLeft, kRight, kR, kL}},
        {7, false, {0, 0, 0, 0, 0, 0}},
        {7, true, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        mw::ScreenManager::Get()->SetOrientation(c.orientation);
        m_input.SetCapability(5, c.capability);
        for (int i = 0; i < 6; ++i) {
            Controller controller;
            // kA rides along as a bit no turn may touch: with orientation 7 the expected mask is 0
            // | 0x10.
            ControllerState state(raws[i] | kA, 0);
            controller.Update(state);
            EXPECT_EQ(controller.m_Current, c.expected[i] | kA)
                << "orientation " << c.orientation << " capability " << c.capability << " raw " << raws[i];
            // Without turning, nothing moves.
            controller.UpdateButtons(raws[i], false);
            EXPECT_EQ(controller.m_Current, raws[i]);
        }
    }
}

TEST(ScriptController, WithoutMergingOnlyScriptButtonsCount) {
    ScriptController c(false);
    ControllerState device(kA | kB, 0);
    c.Update(device);
    EXPECT_EQ(c.m_Current, 0u);
    c.SetButtonPressed(kRight | kHint, true);
    c.Update(device);
    EXPECT_EQ(c.m_Current, kRight | kHint);
    EXPECT_EQ(c.m_ScriptCurrent, kRight | kHint);
    // The argument filters the base masks, while the script's own mask is added unfiltered, so
    // even 0 returns 0x204.
    EXPECT_EQ(c.GetTriggeredButtons(0), kRight | kHint) << "script masks are added whole";
    c.Update(device);
    EXPECT_EQ(c.GetTriggeredButtons(0xFFFFFFFFu), 0u);
    EXPECT_EQ(c.GetHeldButtons(kRight), kRight | kHint);
    c.SetButtonPressed(kHint, false);
    c.Update(device);
    EXPECT_EQ(c.GetReleasedButtons(0), kHint);
    EXPECT_EQ(device.m_Buttons, kA | kB);
}

TEST(ScriptController, MergingAddsScriptButtonsForTheFrameOnly) {
    ScriptController c(true);
    c.SetButtonPressed(kB, true);
    ControllerState device(kA, 3);
    // The script's 0x20 joins the device's 0x10 for the masks, but the caller's state must read
    // 0x10 afterwards, or the script's button would pass for a device button wherever that state
    // is used next.
    c.Update(device);
    EXPECT_EQ(c.m_Current, kA | kB);
    EXPECT_EQ(device.m_Buttons, kA);
    EXPECT_EQ(device.m_Second, 3u);
    EXPECT_EQ(c.GetTriggeredButtons(kA), kA | kB);

    c.SetButtonMap(mw::ButtonMapSideways);   // SetButtonMap clears through the override
    EXPECT_EQ(c.m_Current, 0u);
    EXPECT_EQ(c.GetScriptState().m_Buttons, 0u);
    c.SetButtonPressed(kHint, true);
    ControllerState none;
    c.Update(none);
    EXPECT_EQ(c.m_ScriptCurrent, kPause) << "the script goes through the map";
    EXPECT_EQ(c.m_Current, kPause);
}

TEST(ScriptController, SetStateUpdatesFromTheGivenState) {
    ScriptController c(false);
    // No Update call follows: SetState stores the buttons and brings the masks up to date itself.
    c.SetState(ControllerState(kUp | kA, 0));
    EXPECT_EQ(c.GetScriptState().m_Buttons, kUp | kA);
    EXPECT_EQ(c.m_Current, kUp | kA);
    EXPECT_EQ(c.GetTriggeredButtons(0xFFFFFFFFu), kUp | kA);
    // Clear empties the script side but not m_Current here; the merging controller above lost
    // m_Current as well.
    c.Clear();
    EXPECT_EQ(c.m_ScriptCurrent, 0u);
    EXPECT_EQ(c.GetScriptState().m_Buttons, 0u);
    EXPECT_EQ(c.m_Current, kUp | kA) << "a script controller that does not merge keeps its base masks";
}

} // namespace
