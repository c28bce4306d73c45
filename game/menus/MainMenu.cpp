/*
 * Runs the title's main menu, from the state it opens in to the choice that ends the scene. The
 * constructor places four buttons and links them as neighbours, and Open picks between the tour, a
 * greeting and a pointer at news. Speech, queued selections and the scene's end share one
 * sequencer, so up, down, a hint and a choice each cut queued steps before adding their own. A
 * choice passes through Activate, which locks the input and appends the closing steps.
 */
#include "game/menus/MainMenu.h"

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/files/DownloadManager.h"
#include "engine/input/Buttons.h"
#include "engine/screen/Screen.h"
#include "framework/scene/ExitReason.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/PlaySoundSeqItem.h"
#include "framework/ui/Button.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/DeviceSounds.h"
#include "game/sound/SoundCategory.h"

namespace game {

const char* const MainMenu::kBackground = "M1_Background";
const char* const MainMenu::kBubbles = "M1_AmbientBubbles";
// Has to equal the last of MicroModMenu::kContentIds: that extra's switch writes
// ModContentEnabled, and Open tests the flag together with this download.
const char* const MainMenu::kModContentKey = "000005";

namespace {

const char* const kNewContentLine = "PKNA0006";
const char* const kGreetingLine = "PKNA0007";
// QueueTour names the same two clips in its own table, so a change here does not reach the tour.
const char* const kExtrasHintLine = "PKNA0002";
const char* const kBadgeBookHintLine = "PKNA0003";

const std::uint32_t kBadgeSoundVolume = 100;

const std::uint32_t kMod = mw::HashConst("Mod");
const std::uint32_t kOrigin = mw::HashConst("Origin");

const std::uint32_t kSideKeys =
    mw::BUTTON_DPAD_LEFT | mw::BUTTON_DPAD_RIGHT | mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_RIGHT_SHOULDER;

} // namespace

MainMenu::MainMenu(bool firstVisit, bool newBadge, bool newContent, const char*, const char*)
    : GameMenu(kBackground), m_pActivitiesButton(nullptr), m_pStoryButton(nullptr), m_pExtrasButton(nullptr),
      m_pBadgeBookButton(nullptr), m_pBubbles(nullptr), m_bFirstVisit(firstVisit), m_bNewBadge(newBadge),
      m_bNewContent(newContent) {
    m_pActivitiesButton = MakeButton("M1_ActivityButton", "Activity", MainMenuButton::eActivities);
    m_pStoryButton = MakeButton("M1_StoryButton", "Story", MainMenuButton::eStory);
    m_pExtrasButton = MakeButton("M1_MicroModButton", "MicroMod", MainMenuButton::eExtras);
    m_pBadgeBookButton = MakeButton("M1_BadgeButton", "Badge", MainMenuButton::eBadgeBook);

    m_pBubbles = MakeBubbles();
    if (m_pBubbles) {
        m_pBubbles->SetAnchor(kOrigin);
        m_pBubbles->SetPosition(mw::Vector3(GetScreenCentre(), mw::FixedPoint()));
    }

    mwfw::Button* story = m_pStoryButton;
    mwfw::Button* activities = m_pActivitiesButton;
    mwfw::Button* extras = m_pExtrasButton;
    mwfw::Button* badge = m_pBadgeBookButton;
    // The first two neighbours link the buttons in a ring: by the second one, story leads to
    // activities, badge book, extras and back to story, and by the first the other way round.
    AddButton(story, extras, activities, extras, extras, extras, extras);
    AddButton(activities, story, badge, extras, extras, extras, extras);
    AddButton(extras, badge, story, badge, activities, activities, activities);
    AddButton(badge, activities, extras, extras, extras, extras, extras);
}

SceneMenu* MainMenu::CreateSceneMenu(const GameSceneManager::MenuFlags& flags) {
    return MakeSceneMenu(new MainMenu(flags.firstVisit, flags.newBadge, flags.newContent, nullptr, nullptr));
}

mwfw::Button* MainMenu::MakeButton(const char* file, const char* point, std::uint32_t id) {
    return GameMenu::MakeButton(file, GetBackgroundPoint(point, mw::FixedPoint()), id);
}

void MainMenu::Open() {
    Menu::Open();
    GameSaveGameData* record = SaveRecord();
    const mw::DownloadManager* downloads = mw::DownloadManager::Get();
    // The look needs both the save's switch and the download itself, so a flag left on after the
    // content is gone has no effect.
    if (m_pBackground && record && record->ModContentEnabled && downloads && downloads->IsDownloaded(kModContentKey))
        m_pBackground->Hold(kMod, 0, m_pBackground->GetHFlip(), m_pBackground->GetVFlip());

    // On later visits new content wins over a new badge, and with neither flag set nothing is
    // selected or queued here.
    if (!m_bFirstVisit) {
        if (m_bNewContent) {
            Select(m_pExtrasButton);
            QueueLine(kNewContentLine, SoundCategory::eMenuVoice, true);
        } else if (m_bNewBadge) {
            Select(m_pBadgeBookButton);
            m_Sequencer.AppendItem(new mwfw::PlaySoundSeqItem(sounds::kAchievement, SoundCategory::eClick,
                                                              mwfw::kSeqIdUntagged, false, kBadgeSoundVolume));
        }
        return;
    }
    // Without a save the tour is given, but cannot be remembered.
    if (!record || !record->MainMenuTourDone) {
        // Marked when the tour is queued, not when it ends, so a tour cut short by a key is not
        // given again from this record.
        if (record) record->MainMenuTourDone = 1;
        QueueTour();
    } else if (m_bNewContent) {
        Select(m_pExtrasButton);
        QueueLine(kNewContentLine, SoundCategory::eMenuVoice, true);
    } else {
        Select(m_pStoryButton);
        QueueLine(kGreetingLine, SoundCategory::eMenuVoice, true);
    }
}

void MainMenu::QueueTour() {
    const struct {
        mwfw::Button* button;
        const char* line;
    } steps[] = {
        {m_pStoryButton, "PKNA0004"},
        {m_pActivitiesButton, "PKNA0005"},
        {m_pBadgeBookButton, "PKNA0003"},
        {m_pExtrasButton, "PKNA0002"},
    };
    for (const auto& step : steps) {
        // The select step goes in ahead of its line, so the button is already selected when the
        // sequencer gets to its clip.
        QueueSelect(step.button);
        QueueLine(step.line, SoundCategory::eMenuVoice, true);
    }
    m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItem<&mwfw::Menu::Deselect>(this, kTourEndItemId));
}

bool MainMenu::HandleInput() {
    if (IsInputLocked() || IsLeaving()) return false;
    const std::uint32_t pressed = PressedThisFrame();
    // The first matching group wins: hint or B, then up or down, then the sides, then a touch. A
    // frame with B and up pressed speaks the hint and leaves the selection alone.
    if (pressed & (mw::BUTTON_HINT | mw::BUTTON_B)) {
        Hint();
        return true;
    }
    if (pressed & (mw::BUTTON_DPAD_UP | mw::BUTTON_DPAD_DOWN)) {
        // The whole queue goes, the tour's tagged deselect included; left in, it would later clear
        // the selection the player makes here.
        m_Sequencer.Empty();
        QueueLine(sounds::kMenuSelect, SoundCategory::eClick, false);
        if (!m_pSelected) {
            Select(m_pActivitiesButton);
            return true;
        }
        return Menu::HandleInput();
    }
    if (pressed & kSideKeys) {
        // Left, right and the shoulders never move the selection.
        if (!m_pSelected) Select(m_pActivitiesButton);
        PlayNow(sounds::kDefaultClick, SoundCategory::eClick);
        return true;
    }
    const mw::Screen::MultiTouchState* touch = FirstTouch();
    if (touch && touch->m_bPressed) {
        mwfw::Button* button = FindButton(touch->m_DownPosition);
        if (!button) {
            PlayNow(sounds::kDefaultClick, SoundCategory::eClick);
            return true;
        }
        if (button->IsEnabled()) Select(button);
        else Invalid(button);
        if (button == m_pSelected) {
            Trigger();
            Activate();
        }
        return true;
    }
    return Menu::HandleInput();
}

void MainMenu::Hint() {
    // The tour's closing deselect (id 1) stays queued ahead of the hint.
    const int selected = GetSelectedId();
    m_Sequencer.TerminateItemID(mwfw::kSeqIdUntagged, true);
    QueueLine(sounds::kHintButton, SoundCategory::eEffect, false);
    // The extras and the badge book have hints of their own; story, activities and no selection
    // share entry kHint, PKNA0001.
    if (selected == MainMenuButton::eExtras) QueueLine(kExtrasHintLine, SoundCategory::eMenuVoice, true);
    else if (selected == MainMenuButton::eBadgeBook) QueueLine(kBadgeBookHintLine, SoundCategory::eMenuVoice, true);
    else QueueLine(m_Dialogue.Get(M1Dialogue::kHint), SoundCategory::eVoice, false);
}

void MainMenu::Activate() {
    Menu::Activate();
    LockInput();
    const int selected = GetSelectedId();
    std::size_t entry = 0;
    switch (selected) {
    case MainMenuButton::eActivities:
        entry = M1Dialogue::kActivities;
        break;
    case MainMenuButton::eStory:
        entry = M1Dialogue::kStory;
        break;
    case MainMenuButton::eExtras:
        entry = M1Dialogue::kExtras;
        break;
    case MainMenuButton::eBadgeBook:
        entry = M1Dialogue::kBadgeBook;
        break;
    default:
        // The lock was taken before the id was known, so a call without a known button has to give
        // it back or the menu would stay deaf to input.
        UnlockInput();
        return;
    }
    if (!BeginLeaving()) return;
    // Emptied first so that leftovers of the tour or a hint do not play ahead of the choice. The
    // exit step goes in last, behind the click and the button's name.
    m_Sequencer.Empty();
    QueueLine(sounds::kMenuSelect, SoundCategory::eClick, true);
    QueueLine(m_Dialogue.Get(entry), SoundCategory::eVoice, true);
    m_Sequencer.AppendItem(new DoneSceneSeqItem(mwfw::ExitReason::eCompleted));
}

void MainMenu::Back() {}

void MainMenu::QueueSelect(mwfw::Button* button) {
    m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&mwfw::Menu::Select>(this, button));
}

} // namespace game
