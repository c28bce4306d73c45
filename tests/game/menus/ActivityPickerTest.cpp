// The activity picker as scene 30 of the game's scene manager: the greeting, the d-pad's
// first press, the hint lines, the choices and the ways back.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/input/Buttons.h"
#include "framework/ui/Button.h"
#include "game/menus/ActivityPicker.h"
#include "game/scenes/MenuButtonIds.h"
#include "game/scenes/SceneIds.h"
#include "game/sound/SoundCategory.h"
#include "tests/game/menus/MainMenuRig.h"

namespace {

using game::ActivityPicker;
using game::ActivityPickerButton;
using game::GameSceneManager;
using game::SceneId;
using game::SoundCategory;
using mainmenutest::MenuRig;
using mainmenutest::Point;
using mwfw::ExitReason;
using Names = std::vector<std::string>;
using Reasons = std::vector<ExitReason::eExitReason>;

// Runs the activity picker inside the real scene flow and checks it from the outside. Enter starts
// the scene through the rig, fetches the menu the scene built and empties the manager's list of
// end reasons. The tests then press keys through the kit, pump frames and compare what follows:
// the selected id, the clips started, the reason recorded and the scene reached. The menu pointer
// belongs to the running scene, so a test that has left the picker must destroy the current scene
// and call Enter again before it touches the menu.
class ActivityPickerTest : public ::testing::Test {
protected:
    // The kit reference binds to an object owned by the rig, so rig has to stay declared above
    // kit: members are built in declaration order, whatever the initializer list says.
    ActivityPickerTest() : kit(*rig.kit) { Enter(); }

    // Clearing the reasons last means that whatever a test finds in the list was recorded after
    // the picker started.
    void Enter() {
        rig.Start(SceneId::eActivityPicker);
        menu = rig.Menu<ActivityPicker>();
        rig.manager->reasons.clear();
    }
    mwfw::Button* Game(int n) const { return menu->GetGameButton(n); }
    // Pumps until the clip plays and gives false if the frame limit runs out first. The name is
    // captured by value, so the lambda holds its own copy.
    bool WaitFor(const std::string& clip, int frames = 60) {
        return kit.PumpUntil([this, clip] { return kit.IsClipPlaying(clip); }, frames);
    }
    Names StartedSince(int frame) const { return gamemenutest::StartedSince(kit, frame); }

    MenuRig rig;
    testsupport::SceneKit& kit;
    ActivityPicker* menu = nullptr;
};

TEST_F(ActivityPickerTest, GreetsWithNothingSelectedAndLaysOutTheButtons) {
    ASSERT_NE(nullptr, menu);
    ASSERT_TRUE(WaitFor("PKNA0020", 5));
    EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eMenuVoice));
    // An id of -1 stands for no selection, so the greeting must not preselect a game.
    EXPECT_EQ(-1, menu->GetSelectedId());
    EXPECT_EQ(GameSceneManager::GameMode::eActivity, rig.manager->Story().m_GameMode);
    // Expected id, place, colour and depth of each button. The three games share depth 100, while
    // back sits at the origin with depth 10.
    const struct {
        mwfw::Button* button;
        std::uint32_t id;
        Point at;
        std::uint32_t colour;
        int depth;
    } buttons[] = {
        {Game(ActivityPickerButton::eShellGame), ActivityPickerButton::eShellGame, mainmenutest::kA1Point, 0x66000000u,
         100},
        {Game(ActivityPickerButton::eFireworks), ActivityPickerButton::eFireworks, mainmenutest::kA2Point, 0x77000000u,
         100},
        {Game(ActivityPickerButton::eFossilPairs), ActivityPickerButton::eFossilPairs, mainmenutest::kA3Point,
         0x88000000u, 100},
        {menu->GetBackButton(), ActivityPickerButton::eBack, {0, 0}, mainmenutest::kBackColour, 10},
    };
    kit.Pump();
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.id);
        EXPECT_EQ(b.id, b.button->m_Id);
        EXPECT_EQ(mw::Vector3(mw::FixedPoint(b.at.x), mw::FixedPoint(b.at.y), mw::FixedPoint(b.depth)),
                  b.button->GetPosition());
        EXPECT_EQ("Active", b.button->GetState());
    }
    // Three sample points: one on the fireworks button, one on the back button and one where the
    // background shows through.
    EXPECT_EQ(gamemenutest::ToRgba(mainmenutest::LookColour(0x77000000u, 0)), kit.Pixel(240, 200));
    EXPECT_EQ(gamemenutest::ToRgba(mainmenutest::LookColour(mainmenutest::kBackColour, 0)), kit.Pixel(30, 30));
    EXPECT_EQ(gamemenutest::ToRgba(mainmenutest::kM2Idle), kit.Pixel(240, 100));
    ASSERT_NE(nullptr, menu->GetBubbles());
    EXPECT_TRUE(menu->GetBubbles()->GetLoop());
}

// With nothing selected a move key only selects the shell game; with a selection it
// moves through the graph. Both play the select sound at once.
TEST_F(ActivityPickerTest, MoveKeysSelectTheFirstGameThenFollowTheGraph) {
    const std::uint32_t keys[] = {mw::BUTTON_DPAD_UP,   mw::BUTTON_DPAD_DOWN,     mw::BUTTON_DPAD_LEFT,
                                  mw::BUTTON_DPAD_RIGHT, mw::BUTTON_LEFT_SHOULDER, mw::BUTTON_RIGHT_SHOULDER};
    for (std::uint32_t key : keys) {
        SCOPED_TRACE(key);
        // Each key has to start from no selection again, because the key before it has just
        // selected the shell game.
        menu->Select(nullptr);
        kit.ClearClips();
        kit.TapButtons(key);
        // A single frame is pumped before the checks, so a selection or sound that came a frame
        // late would fail here.
        kit.Pump();
        EXPECT_EQ(ActivityPickerButton::eShellGame, menu->GetSelectedId());
        EXPECT_EQ(Names{"h_TROM_MenuSelectSfx_6"}, kit.StartedClips());
        EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eMenuEffect));
        // One more frame lets the key come up before the next one goes down.
        kit.Pump();
    }
    // Up, down, left, right, left shoulder, right shoulder from each button.
    const struct {
        int from;
        // The d-pad columns form the ring 1, 2, 3, 8: up and left step back, down and right step
        // on, and both ends wrap. From 3, down gives 8; from 8, down gives 1. The shoulders jump
        // from a game to back (8), and from back to the shell game (1).
        int to[6];
    } graph[] = {
        {1, {8, 2, 8, 2, 8, 8}},
        {2, {1, 3, 1, 3, 8, 8}},
        {3, {2, 8, 2, 8, 8, 8}},
        {8, {3, 1, 3, 1, 1, 1}},
    };
    // This order must match the columns of the table, since the same index d picks both the key
    // and the expected id.
    const std::uint32_t order[] = {mw::BUTTON_DPAD_UP,   mw::BUTTON_DPAD_DOWN,     mw::BUTTON_DPAD_LEFT,
                                   mw::BUTTON_DPAD_RIGHT, mw::BUTTON_LEFT_SHOULDER, mw::BUTTON_RIGHT_SHOULDER};
    for (const auto& g : graph) {
        for (int d = 0; d < 6; ++d) {
            SCOPED_TRACE(std::to_string(g.from) + " key " + std::to_string(order[d]));
            // Back has id 8 and its own getter; the ids 1 to 3 go through GetGameButton.
            menu->Select(g.from == 8 ? menu->GetBackButton() : Game(g.from));
            kit.ClearClips();
            kit.TapButtons(order[d]);
            kit.Pump();
            EXPECT_EQ(g.to[d], menu->GetSelectedId());
            EXPECT_EQ(Names{"h_TROM_MenuSelectSfx_6"}, kit.StartedClips());
            kit.Pump();
        }
    }
}

TEST_F(ActivityPickerTest, HintNamesTheSelectedGame) {
    const struct {
        int selected;
        // With no game selected the hint is one line. With a game it is the game's name followed
        // by PKNA0019, in that order.
        Names lines;
    } cases[] = {
        {-1, {"PKNA0018"}},
        {8, {"PKNA0018"}},
        {1, {"PKNA0400", "PKNA0019"}},
        {2, {"PKNA0401", "PKNA0019"}},
        {3, {"PKNA0107", "PKNA0019"}},
    };
    kit.Pump(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        menu->Select(c.selected < 0 ? nullptr : c.selected == 8 ? menu->GetBackButton() : Game(c.selected));
        // The wait lets lines from the greeting or the case before run out, and the clip list is
        // emptied after it, so only what this hint starts is compared.
        kit.Pump(40);
        kit.ClearClips();
        kit.TapButtons(mw::BUTTON_HINT);
        // Long enough for the button sound and both lines to start; a shorter wait could miss the
        // follow-up.
        kit.Pump(40);
        Names expected{"h_TROM_HintButtonSfx_6"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(expected, kit.StartedClips());
        EXPECT_EQ(c.selected, menu->GetSelectedId());
    }
}

// A second hint cuts the first one's line and drops its follow-up.
TEST_F(ActivityPickerTest, ASecondHintCutsTheFirstAndDropsItsFollowUp) {
    menu->Select(Game(2));
    kit.TapButtons(mw::BUTTON_HINT);
    ASSERT_TRUE(WaitFor("PKNA0401", 5));
    kit.Pump();
    menu->Select(Game(3));
    // The tap is handled in the next frame, so counting from Frame() + 1 leaves out the sound and
    // line of the first hint.
    const int second = kit.Frame() + 1;
    kit.TapButtons(mw::BUTTON_HINT);
    kit.Pump();
    EXPECT_FALSE(kit.IsClipPlaying("PKNA0401"));
    // The wait gives a follow-up left over from the first hint time to show itself. PKNA0019 may
    // then appear once only, after the second game's name.
    kit.Pump(60);
    EXPECT_EQ((Names{"h_TROM_HintButtonSfx_6", "PKNA0107", "PKNA0019"}), StartedSince(second));
}

// A choice speaks the game's name without waiting: the scene ends at once with reason 2
// and the id leads on; the shell game gets level 2 or 3, the others keep the level.
TEST_F(ActivityPickerTest, AChoiceEndsTheSceneAtOnceAndLeadsToItsGame) {
    const struct {
        int id;
        Names sounds;
        std::uint32_t next;
    } cases[] = {
        {ActivityPickerButton::eShellGame, {"h_TROM_MenuSelectSfx_6", "PKNA0400"}, SceneId::eShellGame},
        {ActivityPickerButton::eFireworks, {"h_TROM_MenuSelectSfx_6", "PKNA0401"}, SceneId::eFireworks},
        {ActivityPickerButton::eFossilPairs, {"h_TROM_MenuSelectSfx_6", "PKNA0107"}, SceneId::eFossilPairs},
        {ActivityPickerButton::eBack, {"h_TROM_BackSfx_6"}, SceneId::eMainMenu},
    };
    // Collects the levels given to the shell game over the rounds; the set drops repeats.
    std::set<std::uint32_t> shellLevels;
    for (int round = 0; round < 12; ++round) {
        for (const auto& c : cases) {
            // The full table runs in round 0 only. The later rounds repeat the shell game, whose
            // level varies, for twelve picks in all. If both levels were equally likely, one of
            // them would be absent in about 1 run of 2048.
            if (round > 0 && c.id != ActivityPickerButton::eShellGame) continue;
            SCOPED_TRACE(c.id);
            // The case before has led to another scene, so the picker is started anew, which also
            // renews the menu pointer.
            if (rig.SceneId() != SceneId::eActivityPicker) {
                rig.manager->DestroyScene();
                Enter();
            }
            // Level 1 is neither of the shell game's levels, so a choice that failed to set one
            // would put 1 in the set and fail the last check. For the other choices 1 must
            // survive.
            rig.manager->Story().m_Level = 1;
            menu->Select(c.id == 8 ? menu->GetBackButton() : Game(c.id));
            kit.ClearClips();
            kit.TapButtons(mw::BUTTON_A);
            kit.Pump();
            const int chosen = kit.Frame();
            EXPECT_TRUE(menu->IsInputLocked());
            EXPECT_EQ("Activate", menu->GetSelected()->GetState());
            ASSERT_TRUE(kit.PumpUntil([this] { return !rig.manager->reasons.empty(); }, 3));
            EXPECT_EQ(Reasons{ExitReason::eCompleted}, rig.manager->reasons);
            // Two frames at most between choice and end show that the scene does not wait for the
            // spoken name.
            EXPECT_LE(rig.manager->reasonFrames[0], chosen + 2);
            EXPECT_EQ(c.sounds, StartedSince(chosen));
            if (c.id != 8) {
                EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eMenuVoice));
            }
            EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eEffect));
            ASSERT_TRUE(rig.Settle());
            EXPECT_EQ(c.next, rig.SceneId());
            if (c.id == 1) {
                shellLevels.insert(rig.manager->Story().m_Level);
            } else {
                EXPECT_EQ(1u, rig.manager->Story().m_Level);
            }
        }
    }
    // Equality asks for both levels to have come up and for no other value.
    EXPECT_EQ((std::set<std::uint32_t>{2, 3}), shellLevels);
}

// B and home end the scene with reason 5 at once, once: pressed again while the scene
// ends they do nothing, and the way leads to the main menu.
TEST_F(ActivityPickerTest, BAndHomeGoBackOnce) {
    const struct {
        std::uint32_t key;
        const char* sound;
    } cases[] = {{mw::BUTTON_B, "h_TROM_BackSfx_6"}, {mw::BUTTON_HOME, "h_TROM_HomeSfx_6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        // The first case has ended in the main menu, so the second needs a fresh picker.
        if (rig.SceneId() != SceneId::eActivityPicker) {
            rig.manager->DestroyScene();
            Enter();
        }
        kit.ClearClips();
        kit.TapButtons(c.key);
        kit.Pump();
        EXPECT_EQ(Names{c.sound}, mainmenutest::MenuClips(kit));
        EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eSystem));
        EXPECT_EQ(Reasons{ExitReason::eBack}, rig.manager->reasons);
        for (std::uint32_t again : {mw::BUTTON_B, mw::BUTTON_HOME, mw::BUTTON_HINT, mw::BUTTON_DPAD_UP}) {
            // Lets the previous key come up, so that the next tap is a new press.
            kit.Pump();
            kit.TapButtons(again);
            kit.Pump();
        }
        // The list is unchanged after four more keys: once the scene is ending they make no menu
        // sound either.
        EXPECT_EQ(Names{c.sound}, mainmenutest::MenuClips(kit));
        EXPECT_EQ(Reasons{ExitReason::eBack}, rig.manager->reasons);
        ASSERT_TRUE(rig.Settle());
        EXPECT_EQ(SceneId::eMainMenu, rig.SceneId());
    }
}

} // namespace
