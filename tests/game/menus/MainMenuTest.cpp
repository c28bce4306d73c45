// The main menu as scene 29 of the game's scene manager: its openings (the tour once per
// save, the greeting, new content, a new badge), the hint, the keys that only click, the
// choices and where they lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "framework/ui/Button.h"
#include "game/menus/ActivityPicker.h"
#include "game/menus/BadgeMenu.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MicroModMenu.h"
#include "game/scenes/GameBadge.h"
#include "game/scenes/MenuButtonIds.h"
#include "game/scenes/SceneIds.h"
#include "game/sound/SoundCategory.h"
#include "tests/game/menus/MainMenuRig.h"
#include "tests/support/DebugCapture.h"

namespace {

using game::GameSceneManager;
using game::MainMenu;
using game::MainMenuButton;
using game::SoundCategory;
using mainmenutest::MenuRig;
using mainmenutest::Point;
using mainmenutest::RigOptions;
using mwfw::ExitReason;
using Names = std::vector<std::string>;
using Flags = GameSceneManager::MenuFlags;

// The main menu of a rig started at scene 29, built with these flags.
struct Opened {
    explicit Opened(const RigOptions& options, const Flags* flags = nullptr) : rig(options) {
        if (flags) {
            const Flags forced = *flags;
            rig.mainMenuFlags = [forced](const Flags&) { return forced; };
        }
        rig.Start(game::SceneId::eMainMenu);
        menu = rig.Menu<MainMenu>();
    }
    testsupport::SceneKit& Kit() { return *rig.kit; }
    bool WaitFor(const std::string& clip, int frames = 120) {
        return Kit().PumpUntil([this, clip] { return Kit().IsClipPlaying(clip); }, frames);
    }
    Names StartedSince(int frame) { return gamemenutest::StartedSince(Kit(), frame); }

    MenuRig rig;
    MainMenu* menu = nullptr;
};

RigOptions TourDone() {
    RigOptions options;
    options.tourDone = true;
    return options;
}

TEST(MainMenuTest, TheButtonsStandAtTheirPointsOverTheBackgroundWithTheBubbles) {
    Opened o(TourDone());
    ASSERT_NE(nullptr, o.menu);
    const struct {
        mwfw::Button* button;
        std::uint32_t id;
        Point at;
        std::uint32_t colour;
    } buttons[] = {
        {o.menu->GetActivitiesButton(), 1, mainmenutest::kActivityPoint, 0x11000000u},
        {o.menu->GetStoryButton(), 2, mainmenutest::kStoryPoint, 0x22000000u},
        {o.menu->GetExtrasButton(), 3, mainmenutest::kMicroModPoint, 0x33000000u},
        {o.menu->GetBadgeBookButton(), 4, mainmenutest::kBadgePoint, 0x44000000u},
    };
    o.Kit().Pump(2);
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.id);
        EXPECT_EQ(b.id, b.button->m_Id);
        EXPECT_EQ(mw::Vector3(mw::FixedPoint(b.at.x), mw::FixedPoint(b.at.y), mw::FixedPoint()), b.button->GetPosition());
        EXPECT_TRUE(b.button->IsEnabled());
        // The story button is the greeting's selection; the others show "Active".
        const int look = b.id == game::MainMenuButton::eStory ? 2 : 0;
        EXPECT_EQ(gamemenutest::ToRgba(mainmenutest::LookColour(b.colour, look)), o.Kit().Pixel(b.at.x, b.at.y));
    }
    EXPECT_EQ(gamemenutest::ToRgba(mainmenutest::kM1Idle), o.Kit().Pixel(240, 136));
    EXPECT_EQ(gamemenutest::ToRgba(mainmenutest::kBubbles), o.Kit().Pixel(20, 20));
    ASSERT_NE(nullptr, o.menu->GetBubbles());
    EXPECT_TRUE(o.menu->GetBubbles()->GetLoop());
    // Up and down follow the graph; the extras' down leads back to the story.
    const struct {
        mwfw::Button* from;
        mwfw::Button* up;
        mwfw::Button* down;
    } graph[] = {
        {buttons[1].button, buttons[2].button, buttons[0].button},
        {buttons[0].button, buttons[1].button, buttons[3].button},
        {buttons[2].button, buttons[3].button, buttons[1].button},
        {buttons[3].button, buttons[0].button, buttons[2].button},
    };
    for (const auto& g : graph) {
        EXPECT_EQ(g.up, o.menu->GetMenuItem(g.from)->GetNeighbour(mwfw::eMenuUp));
        EXPECT_EQ(g.down, o.menu->GetMenuItem(g.from)->GetNeighbour(mwfw::eMenuDown));
    }
}

// What the menu selects and says first, by its flags and whether the save had its tour.
TEST(MainMenuTest, TheOpeningFollowsTheFlagsAndTheTour) {
    const struct Case {
        const char* what;
        Flags flags;
        bool tourDone;
        int selected;
        const char* clip;
    } cases[] = {
        {"first visit, new save", {true, false, false}, false, 2, "PKNA0004"},
        {"first visit, new badge, new save", {true, true, false}, false, 2, "PKNA0004"},
        {"first visit", {true, false, false}, true, 2, "PKNA0007"},
        {"first visit, new badge", {true, true, false}, true, 2, "PKNA0007"},
        {"first visit, new content", {true, false, true}, true, 3, "PKNA0006"},
        {"later, new badge and content", {false, true, true}, true, 3, "PKNA0006"},
        {"later, new badge", {false, true, false}, true, 4, "h_TROM_AchievementNtfctnSfx_6"},
        {"later, nothing new", {false, false, false}, true, -1, nullptr},
        {"later, nothing new, new save", {false, false, false}, false, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RigOptions options;
        options.tourDone = c.tourDone;
        Opened o(options, &c.flags);
        ASSERT_NE(nullptr, o.menu);
        o.Kit().Pump(3);
        if (c.clip) {
            EXPECT_EQ(Names{c.clip}, o.Kit().StartedClips());
            EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eMenuVoice));
        } else {
            EXPECT_TRUE(o.Kit().StartedClips().empty());
        }
        EXPECT_EQ(c.selected, o.menu->GetSelectedId());
        // Only a first visit gives the tour, and it is marked given at once.
        EXPECT_EQ(c.tourDone || c.flags.firstVisit, o.rig.Record().MainMenuTourDone != 0);
        EXPECT_FALSE(o.menu->IsInputLocked());
    }
}

// The tour selects story, activities, badge book and extras with their lines, then
// leaves the extras as the selection in its "Active" look.
TEST(MainMenuTest, TheTourWalksTheButtonsAndLeavesTheExtrasSelected) {
    Opened o{RigOptions()};
    ASSERT_NE(nullptr, o.menu);
    const std::pair<const char*, int> steps[] = {{"PKNA0004", 2}, {"PKNA0005", 1}, {"PKNA0003", 4}, {"PKNA0002", 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.first);
        ASSERT_TRUE(o.WaitFor(step.first));
        EXPECT_EQ(step.second, o.menu->GetSelectedId());
        EXPECT_EQ("Select", o.menu->GetSelected()->GetState());
        EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eMenuVoice));
    }
    ASSERT_TRUE(o.Kit().PumpUntil([&o] { return !o.Kit().IsClipPlaying("PKNA0002"); }, 60));
    o.Kit().Pump(2);
    EXPECT_EQ(MainMenuButton::eExtras, o.menu->GetSelectedId());
    EXPECT_EQ("Active", o.menu->GetExtrasButton()->GetState());
    EXPECT_EQ((Names{"PKNA0004", "PKNA0005", "PKNA0003", "PKNA0002"}), o.Kit().StartedClips());

    // The hint names the extras; A then chooses them.
    o.Kit().ClearClips();
    o.Kit().TapButtons(mw::BUTTON_HINT);
    ASSERT_TRUE(o.WaitFor("PKNA0002"));
    EXPECT_EQ((Names{"h_TROM_HintButtonSfx_6", "PKNA0002"}), o.Kit().StartedClips());
    o.Kit().TapButtons(mw::BUTTON_A);
    ASSERT_TRUE(o.Kit().PumpUntil([&o] { return !o.rig.manager->reasons.empty(); }));
    EXPECT_EQ(std::vector<ExitReason::eExitReason>{ExitReason::eCompleted}, o.rig.manager->reasons);
    ASSERT_TRUE(o.rig.Settle());
    EXPECT_EQ(game::SceneId::eExtras, o.rig.SceneId());
}

// B during the tour: the line stops, the rest of the tour is dropped but its closing
// deselect runs, then the hint sound and the hint line of the button shown at the press.
TEST(MainMenuTest, BDuringTheTourCutsItAndHintsAtTheButtonShown) {
    const struct Case {
        const char* during;
        int selected;
        const char* hint;
        std::uint32_t hintCategory;
    } cases[] = {
        {"PKNA0004", 2, "PKNA0001", SoundCategory::eVoice},
        {"PKNA0005", 1, "PKNA0001", SoundCategory::eVoice},
        {"PKNA0003", 4, "PKNA0003", SoundCategory::eMenuVoice},
        {"PKNA0002", 3, "PKNA0002", SoundCategory::eMenuVoice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.during);
        Opened o{RigOptions()};
        ASSERT_TRUE(o.WaitFor(c.during));
        o.Kit().Pump(2);
        o.Kit().TapButtons(mw::BUTTON_B);
        o.Kit().Pump();
        const int pressed = o.Kit().Frame();
        EXPECT_FALSE(o.Kit().IsClipPlaying(c.during));
        ASSERT_TRUE(o.Kit().PumpUntil([&o, &c] { return o.Kit().IsClipPlaying(c.hint) && o.Kit().Frame() > 0; }, 30));
        EXPECT_TRUE(MenuRig::CategoryPlaying(c.hintCategory));
        o.Kit().Pump(40);
        EXPECT_EQ((Names{"h_TROM_HintButtonSfx_6", c.hint}), o.StartedSince(pressed));
        EXPECT_EQ(c.selected, o.menu->GetSelectedId());
        EXPECT_EQ("Active", o.menu->GetSelected()->GetState());
        EXPECT_TRUE(o.rig.manager->reasons.empty());
    }
}

// Up or down during the tour drops all of it, its closing deselect too, and moves the
// selection from the button the tour showed.
TEST(MainMenuTest, UpOrDownDuringTheTourDropsItAndMovesOn) {
    const struct Case {
        std::uint32_t key;
        int selected;
    } cases[] = {{mw::BUTTON_DPAD_DOWN, 4}, {mw::BUTTON_DPAD_UP, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Opened o{RigOptions()};
        ASSERT_TRUE(o.WaitFor("PKNA0005"));
        const int pressed = o.Kit().Frame() + 1;
        o.Kit().TapButtons(c.key);
        o.Kit().Pump(60);
        EXPECT_EQ(Names{"h_TROM_MenuSelectSfx_6"}, o.StartedSince(pressed));
        EXPECT_EQ(c.selected, o.menu->GetSelectedId());
        EXPECT_EQ("Select", o.menu->GetSelected()->GetState());
    }
}

// Left, right and the shoulders select the activities button when nothing is selected
// and click; they never move the selection.
TEST(MainMenuTest, SideKeysOnlySelectTheActivitiesAndClick) {
    for (std::uint32_t key : {mw::BUTTON_DPAD_LEFT, mw::BUTTON_DPAD_RIGHT, mw::BUTTON_LEFT_SHOULDER,
                              mw::BUTTON_RIGHT_SHOULDER}) {
        SCOPED_TRACE(key);
        const Flags later = {false, false, false};
        Opened o(TourDone(), &later);
        ASSERT_EQ(-1, o.menu->GetSelectedId());
        for (int press = 0; press < 2; ++press) {
            o.Kit().ClearClips();
            o.Kit().TapButtons(key);
            o.Kit().Pump();
            EXPECT_EQ(Names{"h_TROM_DefaultClickSfx_6"}, o.Kit().StartedClips());
            EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eClick));
            EXPECT_EQ(MainMenuButton::eActivities, o.menu->GetSelectedId());
            o.Kit().Pump();
        }
    }
}

TEST(MainMenuTest, WithNothingSelectedAOrHomeDoNothingAndATapBesideClicks) {
    const Flags later = {false, false, false};
    Opened o(TourDone(), &later);
    o.Kit().Pump();
    for (std::uint32_t key : {mw::BUTTON_A, mw::BUTTON_HOME}) {
        o.Kit().TapButtons(key);
        o.Kit().Pump(3);
    }
    EXPECT_TRUE(o.Kit().StartedClips().empty());
    EXPECT_FALSE(o.menu->IsInputLocked());
    o.Kit().Tap(mainmenutest::kBeside.x, mainmenutest::kBeside.y);
    o.Kit().Pump(2);
    EXPECT_EQ(Names{"h_TROM_DefaultClickSfx_6"}, o.Kit().StartedClips());
    EXPECT_EQ(-1, o.menu->GetSelectedId());
    EXPECT_TRUE(o.rig.manager->reasons.empty());
    // The hint with nothing selected.
    o.Kit().ClearClips();
    o.Kit().TapButtons(mw::BUTTON_HINT);
    ASSERT_TRUE(o.WaitFor("PKNA0001", 10));
    EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eVoice));
    EXPECT_EQ((Names{"h_TROM_HintButtonSfx_6", "PKNA0001"}), o.Kit().StartedClips());
}

// A tap on a button chooses it: the select sound, then its name, then the scene ends with
// reason 2 and the game's scene manager goes where the id leads. Further input is ignored.
TEST(MainMenuTest, ATapChoosesAButtonWhichSpeaksAndLeadsOn) {
    const struct Case {
        Point at;
        int id;
        const char* line;
        std::uint32_t next;
        GameSceneManager::GameMode::eGameMode mode;
    } cases[] = {
        {mainmenutest::kActivityPoint, 1, "PKNA0007b", 30, GameSceneManager::GameMode::eActivity},
        {mainmenutest::kStoryPoint, 2, "PKNA0007", 35, GameSceneManager::GameMode::eStory},
        {mainmenutest::kMicroModPoint, 3, "PKNA0074", 33, GameSceneManager::GameMode::eStory},
        {mainmenutest::kBadgePoint, 4, "PKNA0021", 31, GameSceneManager::GameMode::eStory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Flags later = {false, false, false};
        Opened o(TourDone(), &later);
        o.Kit().Tap(c.at.x, c.at.y);
        o.Kit().Pump();
        const int chosen = o.Kit().Frame();
        EXPECT_EQ(c.id, o.menu->GetSelectedId());
        EXPECT_EQ("Activate", o.menu->GetSelected()->GetState());
        EXPECT_TRUE(o.menu->IsInputLocked());
        // Nothing more is taken while the choice is spoken.
        o.Kit().Tap(mainmenutest::kBeside.x, mainmenutest::kBeside.y);
        o.Kit().Pump(2);
        o.Kit().TapButtons(mw::BUTTON_B);
        o.Kit().Pump(2);
        ASSERT_TRUE(o.WaitFor(c.line));
        EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eVoice));
        EXPECT_TRUE(o.rig.manager->reasons.empty());
        ASSERT_TRUE(o.Kit().PumpUntil([&o] { return !o.rig.manager->reasons.empty(); }));
        EXPECT_EQ(std::vector<ExitReason::eExitReason>{ExitReason::eCompleted}, o.rig.manager->reasons);
        EXPECT_EQ((Names{"h_TROM_MenuSelectSfx_6", c.line}), o.StartedSince(chosen));
        EXPECT_EQ(c.id, o.menu->GetSelectedId());
        ASSERT_TRUE(o.rig.Settle());
        EXPECT_EQ(c.next, o.rig.SceneId());
        EXPECT_EQ(c.mode, o.rig.manager->Story().m_GameMode);
    }
}

// Through the game's scene manager: the first main menu greets; a badge won in the badge
// book makes the next main menu point at the book; the tour flag reaches the record.
TEST(MainMenuTest, ABadgeWonElsewherePointsTheNextMainMenuAtTheBook) {
    Opened o(TourDone());
    ASSERT_TRUE(o.WaitFor("PKNA0007", 5));
    EXPECT_EQ(MainMenuButton::eStory, o.menu->GetSelectedId());
    o.Kit().Tap(mainmenutest::kBadgePoint.x, mainmenutest::kBadgePoint.y);
    ASSERT_TRUE(o.Kit().PumpUntil(
        [&o] { return o.rig.SceneId() == game::SceneId::eBadgeBook && !o.rig.manager->IsChangePending(); }));
    EXPECT_TRUE(o.rig.manager->AwardBadge(game::GameBadge::eFirstBadge));
    o.Kit().ClearClips();
    o.Kit().TapButtons(mw::BUTTON_B);
    ASSERT_TRUE(o.Kit().PumpUntil(
        [&o] { return o.rig.SceneId() == game::SceneId::eMainMenu && !o.rig.manager->IsChangePending(); }));
    MainMenu* later = o.rig.Menu<MainMenu>();
    ASSERT_NE(nullptr, later);
    o.Kit().Pump(3);
    EXPECT_EQ(MainMenuButton::eBadgeBook, later->GetSelectedId());
    const Names started = o.Kit().StartedClips();
    EXPECT_EQ(1, std::count(started.begin(), started.end(), "h_TROM_AchievementNtfctnSfx_6"));
    EXPECT_EQ(0, std::count(started.begin(), started.end(), "PKNA0007"));
    // Back once more with nothing new: no pointer, no line.
    later->Select(later->GetActivitiesButton());
    later->Activate();
    ASSERT_TRUE(o.Kit().PumpUntil(
        [&o] { return o.rig.SceneId() == game::SceneId::eActivityPicker && !o.rig.manager->IsChangePending(); }));
    o.Kit().TapButtons(mw::BUTTON_B);
    ASSERT_TRUE(o.Kit().PumpUntil(
        [&o] { return o.rig.SceneId() == game::SceneId::eMainMenu && !o.rig.manager->IsChangePending(); }));
    o.Kit().ClearClips();
    o.Kit().Pump(5);
    EXPECT_EQ(-1, o.rig.Menu<MainMenu>()->GetSelectedId());
    EXPECT_TRUE(mainmenutest::MenuClips(o.Kit()).empty());
}

// The background's "Mod" look needs both the saved switch and pack "000005".
TEST(MainMenuTest, TheModLookNeedsTheSwitchAndTheFifthPack) {
    const struct Case {
        bool enabled;
        std::vector<std::string> packs;
        bool mod;
    } cases[] = {
        {true, {"000005"}, true},
        {true, {"000001", "000002"}, false},
        {false, {"000005"}, false},
        {true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enabled) + " " + std::to_string(c.packs.size()));
        RigOptions options = TourDone();
        options.modContentEnabled = c.enabled;
        options.packs = c.packs;
        Opened o(options);
        o.Kit().Pump();
        EXPECT_EQ(mw::HashConst(c.mod ? "Mod" : "Idle"), o.menu->GetBackground()->GetCurrentSequenceHash());
        EXPECT_EQ(gamemenutest::ToRgba(c.mod ? mainmenutest::kM1Mod : mainmenutest::kM1Idle),
                  o.Kit().Pixel(mainmenutest::kBeside.x, mainmenutest::kBeside.y));
    }
}

// Without their art, the save, the badge table or the download service (a damaged title
// folder, a failed start), the menus still stand up, open, run and take input.
// Without its art, its data file or a scene table to go to, a menu still stands: it
// opens, says which art it misses, keeps taking keys and taps, and a choice made with
// the d-pad and A asks for the next scene (which the empty table then refuses).
TEST(MainMenuTest, MenusStandUpWithoutTheirArtOrServices) {
    const struct {
        const char* name;
        std::function<mwfw::Menu*()> make;
        const char* missingArt;
        bool choosesOnA;
    } menus[] = {
        {"main menu", [] { return new MainMenu(true, true, true, nullptr, nullptr); }, "M1_Background", true},
        {"activity picker", [] { return new game::ActivityPicker(true, nullptr, nullptr); }, "M2_Background", true},
        {"badge book", [] { return new game::BadgeMenu(true, nullptr, nullptr); }, "M3_Background", false},
        {"extras", [] { return new game::MicroModMenu(true, nullptr, nullptr); }, "M4_Background", false},
    };
    for (const auto& row : menus) {
        SCOPED_TRACE(row.name);
        testsupport::SceneKit kit;
        testsupport::DebugCapture debug;
        mwfw::Menu* menu = row.make();
        menu->Open();
        EXPECT_EQ(mw::Window::eOpen, menu->GetWindowState());
        EXPECT_TRUE(debug.Contains(std::string(row.missingArt) + ".anim: not found"));
        for (std::uint32_t key : {mw::BUTTON_HINT, mw::BUTTON_DPAD_DOWN, mw::BUTTON_A, mw::BUTTON_B}) {
            kit.TapButtons(key);
            kit.Pump();
            menu->HandleInput();
            menu->Update(33);
            kit.Pump();
        }
        kit.Tap(100, 100);
        kit.Pump();
        menu->HandleInput();
        menu->Update(33);
        menu->Draw();
        EXPECT_EQ(mw::Window::eOpen, menu->GetWindowState());
        EXPECT_TRUE(menu->GetVisible());
        EXPECT_FALSE(menu->IsPaused());
        EXPECT_EQ(row.choosesOnA, menu->IsLeaving());
        EXPECT_EQ(row.choosesOnA, menu->IsInputLocked());
        delete menu;
    }
}

} // namespace
