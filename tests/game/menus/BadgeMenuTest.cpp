// The badge book as scene 31 of the game's scene manager: the pages and their wrap, the
// tally, the badges' looks and descriptions, the opening lines and the way back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/core/Settings.h"
#include "engine/input/Buttons.h"
#include "framework/ui/Button.h"
#include "game/menus/BadgeMenu.h"
#include "game/scenes/SceneIds.h"
#include "game/sound/SoundCategory.h"
#include "tests/game/menus/MainMenuRig.h"

namespace {

using game::BadgeMenu;
using game::GameSceneManager;
using game::SoundCategory;
using mainmenutest::MenuRig;
using mainmenutest::RigOptions;
using mwfw::ExitReason;
using Names = std::vector<std::string>;
using Reasons = std::vector<ExitReason::eExitReason>;


struct Book {
    explicit Book(const RigOptions& options = RigOptions(), bool awardAll = false) : rig(options) {
        if (awardAll) mw::Settings::s_pSettings->SetBoolValue("Award All Badges", true);
        rig.Start(game::SceneId::eBadgeBook);
        menu = rig.Menu<BadgeMenu>();
        rig.manager->reasons.clear();
    }
    testsupport::SceneKit& Kit() { return *rig.kit; }
    bool WaitFor(const std::string& clip, int frames = 60) {
        return Kit().PumpUntil([this, clip] { return Kit().IsClipPlaying(clip); }, frames);
    }
    // Every slot shows frame b of its look, and is drawn in its colour.
    void ExpectPage(int page, const std::vector<bool>& earned) {
        Kit().Pump();
        EXPECT_EQ(page, menu->GetPage());
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const int badge = (page - 1) * 5 + i;
            const bool e = earned[static_cast<std::size_t>(badge)];
            mw::TileAnimation* slot = menu->GetSlot(i);
            EXPECT_EQ(mw::HashConst(e ? "Achieved" : "Unachieved"), slot->GetCurrentSequenceHash());
            EXPECT_EQ(badge, slot->GetCurrentFrame());
            EXPECT_EQ(gamemenutest::ToRgba(mainmenutest::BadgeColour(badge, e)),
                      Kit().Pixel(mainmenutest::kSlotPoints[i].x, mainmenutest::kSlotPoints[i].y));
        }
    }

    MenuRig rig;
    BadgeMenu* menu = nullptr;
};

std::vector<bool> Earned(std::initializer_list<int> badges) {
    std::vector<bool> earned(25, false);
    for (int b : badges) earned[static_cast<std::size_t>(b)] = true;
    return earned;
}

TEST(BadgeMenuTest, WhatIsHeldDecidesTheLooksTheTallyAndTheOpeningLines) {
    std::vector<std::uint32_t> all;
    for (std::uint32_t b = 0; b < 25; ++b) all.push_back(b);
    const struct Case {
        const char* what;
        std::vector<std::uint32_t> badges;
        bool awardAll;
        int tally;
        bool star;
        Names opening;
    } cases[] = {
        {"none", {}, false, 0, false, {"PKNA0022"}},
        {"some", {1, 3, 7}, false, 3, false, {"PKNA0022"}},
        {"all", all, false, 25, true, {"PKNA0022", "PKNA0073"}},
        // The setting shows every badge earned; the tally still counts those held.
        {"award all setting", {}, true, 0, true, {"PKNA0022"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RigOptions options;
        options.badges = c.badges;
        Book book(options, c.awardAll);
        ASSERT_NE(nullptr, book.menu);
        std::vector<bool> earned(25, c.awardAll);
        for (std::uint32_t b : c.badges) earned[b] = true;
        book.ExpectPage(1, earned);
        EXPECT_EQ(mw::HashConst("Tally"), book.menu->GetTally()->GetCurrentSequenceHash());
        EXPECT_EQ(c.tally, book.menu->GetTally()->GetCurrentFrame());
        EXPECT_EQ(mw::HashConst(c.star ? "WithStar" : "Idle"), book.menu->GetBackground()->GetCurrentSequenceHash());
        EXPECT_EQ(gamemenutest::ToRgba(c.star ? mainmenutest::kM3Star : mainmenutest::kM3Idle),
                  book.Kit().Pixel(240, 180));
        EXPECT_TRUE(book.WaitFor(c.opening.back(), 40));
        EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eMenuVoice));
        EXPECT_EQ(c.opening, book.Kit().StartedClips());
        EXPECT_EQ(-1, book.menu->GetSelectedId());
        // The touched badge speaks its earned or unearned line.
        book.Kit().ClearClips();
        book.Kit().Tap(mainmenutest::kSlotPoints[1].x, mainmenutest::kSlotPoints[1].y);
        ASSERT_TRUE(book.WaitFor(earned[1] ? "PKNA0049" : "PKNA0024", 5));
        EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eMenuDescription));
    }
}

// The pages wrap both ways, by the d-pad and by the page buttons, with the select sound.
TEST(BadgeMenuTest, PagesTurnAndWrapBothWays) {
    Book book(RigOptions{{}, {2, 21}});
    const std::vector<bool> earned = Earned({2, 21});
    book.ExpectPage(1, earned);
    const struct Step {
        const char* what;
        std::uint32_t key;
        mainmenutest::Point tap;
        int page;
    } steps[] = {
        {"left from 1", mw::BUTTON_DPAD_LEFT, {}, 5},
        {"right from 5", mw::BUTTON_DPAD_RIGHT, {}, 1},
        {"tap previous", 0, mainmenutest::kPreviousPoint, 5},
        {"tap previous", 0, mainmenutest::kPreviousPoint, 4},
        {"tap page turn", 0, mainmenutest::kPageTurnPoint, 5},
        {"tap page turn", 0, mainmenutest::kPageTurnPoint, 1},
        {"right", mw::BUTTON_DPAD_RIGHT, {}, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        book.Kit().ClearClips();
        if (s.key) book.Kit().TapButtons(s.key);
        else book.Kit().Tap(s.tap.x, s.tap.y);
        book.Kit().Pump(2);
        EXPECT_EQ(Names{"h_TROM_MenuSelectSfx_6"}, book.Kit().StartedClips());
        EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eMenuEffect));
        book.ExpectPage(s.page, earned);
    }
    EXPECT_TRUE(book.rig.manager->reasons.empty());
}

// The d-pad turns the page on the press and gives the button back its look on release.
TEST(BadgeMenuTest, DpadRightTurnsOnThePressAndRestoresOnTheRelease) {
    Book book;
    book.Kit().PressButtons(mw::BUTTON_DPAD_RIGHT);
    book.Kit().Pump();
    EXPECT_EQ(2, book.menu->GetPage());
    EXPECT_EQ("Activate", book.menu->GetPageTurnButton()->GetState());
    book.Kit().Pump(3);
    EXPECT_EQ(2, book.menu->GetPage());
    book.Kit().ReleaseButtons(mw::BUTTON_DPAD_RIGHT);
    book.Kit().Pump();
    EXPECT_EQ("Active", book.menu->GetPageTurnButton()->GetState());
    EXPECT_EQ(2, book.menu->GetPage());
}

// A badge speaks only on its own rectangle; a new touch cuts the description playing.
TEST(BadgeMenuTest, TouchesSpeakBadgesInsideTheirRectangleOnly) {
    RigOptions options;
    options.badges = {7};
    Book book(options);
    book.Kit().TapButtons(mw::BUTTON_DPAD_RIGHT);
    book.Kit().Pump(40); // page 2, the opening line over
    ASSERT_EQ(2, book.menu->GetPage());
    const mainmenutest::Point third = mainmenutest::kSlotPoints[2];
    book.Kit().ClearClips();
    book.Kit().Tap(third.x, third.y);
    ASSERT_TRUE(book.WaitFor("PKNA0055", 5)); // badge 7, earned
    // On the slot's tiles but outside its rectangle: the click, and the line plays on.
    book.Kit().Tap(third.x - 25, third.y - 25);
    book.Kit().Pump(2);
    EXPECT_TRUE(book.Kit().IsClipPlaying("PKNA0055"));
    EXPECT_EQ((Names{"PKNA0055", "h_TROM_DefaultClickSfx_6"}), book.Kit().StartedClips());
    // Another badge while it plays: it stops and the new one starts.
    book.Kit().Tap(mainmenutest::kSlotPoints[3].x, mainmenutest::kSlotPoints[3].y);
    ASSERT_TRUE(book.WaitFor("PKNA0031", 5)); // badge 8, not earned
    EXPECT_FALSE(book.Kit().IsClipPlaying("PKNA0055"));
    // Turning the page lets the description finish.
    book.Kit().TapButtons(mw::BUTTON_DPAD_RIGHT);
    book.Kit().Pump(2);
    EXPECT_TRUE(book.Kit().IsClipPlaying("PKNA0031"));
}

TEST(BadgeMenuTest, OtherKeysOnlyClickAndHintHasNoLine) {
    Book book;
    book.Kit().Pump(40);
    const struct {
        std::uint32_t key;
        const char* sound;
    } cases[] = {
        {mw::BUTTON_DPAD_UP, "h_TROM_DefaultClickSfx_6"},   {mw::BUTTON_DPAD_DOWN, "h_TROM_DefaultClickSfx_6"},
        {mw::BUTTON_A, "h_TROM_DefaultClickSfx_6"},         {mw::BUTTON_LEFT_SHOULDER, "h_TROM_DefaultClickSfx_6"},
        {mw::BUTTON_RIGHT_SHOULDER, "h_TROM_DefaultClickSfx_6"}, {mw::BUTTON_HINT, "h_TROM_HintButtonSfx_6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        book.Kit().ClearClips();
        book.Kit().TapButtons(c.key);
        book.Kit().Pump(2);
        EXPECT_EQ(Names{c.sound}, book.Kit().StartedClips());
        EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eMenuEffect));
        EXPECT_EQ(1, book.menu->GetPage());
        EXPECT_EQ(-1, book.menu->GetSelectedId());
    }
}

// B, home and the back button end the scene with reason 0, once: a second B still
// clicks but asks nothing more; the way leads to the main menu.
TEST(BadgeMenuTest, BackEndsTheSceneOnce) {
    const struct {
        const char* what;
        std::uint32_t key;
        const char* sound;
    } cases[] = {
        {"B", mw::BUTTON_B, "h_TROM_BackSfx_6"},
        {"home", mw::BUTTON_HOME, "h_TROM_HomeSfx_6"},
        {"back button", 0, "h_TROM_BackSfx_6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Book book;
        book.Kit().ClearClips();
        if (c.key) book.Kit().TapButtons(c.key);
        else book.Kit().Tap(mainmenutest::kBackPoint.x, mainmenutest::kBackPoint.y);
        book.Kit().Pump();
        EXPECT_EQ(Names{c.sound}, mainmenutest::MenuClips(book.Kit()));
        EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eSystem));
        EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, book.rig.manager->reasons);
        book.Kit().Pump(); // the first press released
        book.Kit().TapButtons(mw::BUTTON_B);
        book.Kit().Pump();
        EXPECT_EQ((Names{c.sound, "h_TROM_BackSfx_6"}), mainmenutest::MenuClips(book.Kit()));
        EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, book.rig.manager->reasons);
        ASSERT_TRUE(book.rig.Settle());
        EXPECT_EQ(game::SceneId::eMainMenu, book.rig.SceneId());
    }
}

TEST(BadgeMenuTest, ResumeClearsTheSelectedLook) {
    Book book;
    book.menu->Select(book.menu->GetPreviousButton());
    book.rig.manager->PauseScene();
    book.rig.manager->ResumeScene();
    EXPECT_EQ("Active", book.menu->GetPreviousButton()->GetState());
    EXPECT_FALSE(book.menu->IsInputLocked());
}

} // namespace
