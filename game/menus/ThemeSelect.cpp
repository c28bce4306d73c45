/*
 * Runs the story menu in two stages, theme buttons first and then a panel of three levels, with
 * the sequencer carrying the menu from one to the other. Activate locks the input and queues the
 * theme's lines and then LevelSelect, which shows the panel and queues the unlock as its last
 * item. m_pChosenTheme carries the theme across, because opening the panel clears the selection. A
 * finished trip enters through TakeHandOver in the constructor and goes to LevelSelect without a
 * press; QueueHandOver then raises the progress before the hand-over is cleared. m_bDone closes
 * the menu to input once a level or back is taken.
 */
#include "game/menus/ThemeSelect.h"

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/core/Settings.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/input/Buttons.h"
#include "engine/math/Rectangle.h"
#include "engine/screen/Screen.h"
#include "framework/scene/SceneManager.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "framework/sequencer/PlaySoundSeqItem.h"
#include "framework/ui/Button.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/GameBadge.h"
#include "game/scenes/DeviceSounds.h"
#include "game/menus/MenuKeys.h"
#include "game/sound/SoundCategory.h"

namespace game {

const char* const ThemeSelect::kBackground = "M7_Background";
const char* const ThemeSelect::kSelectSound = sounds::kMenuSelect;
const char* const ThemeSelect::kBackSound = sounds::kBack;
const char* const ThemeSelect::kHintSound = sounds::kHintButton;
const char* const ThemeSelect::kFanfare = "SFX_Fanfare";
const char* const ThemeSelect::kIntroLine = "PKNA0009";
const char* const ThemeSelect::kPanelLine = "PKNA0015";
const char* const ThemeSelect::kNewLevelLine = "PKNA0017";

namespace {

// Sequences are found by the hash of their name, so each string has to match a name in the
// animation data. kHotspot is the odd one out: it names a rectangle of a frame, not a sequence.
const std::uint32_t kIdleDark = mw::HashConst("IdleDark");
const std::uint32_t kSlideOn = mw::HashConst("SlideOn");
const std::uint32_t kInactive = mw::HashConst("Inactive");
const std::uint32_t kPromptLook = mw::HashConst("Prompt");
const std::uint32_t kTriggerLook = mw::HashConst("Trigger");
const std::uint32_t kHotspot = mw::HashConst("Hotspot0");
const char* const kUnlockAllGames = "Unlock All Games";

const mw::FixedPoint kButtonDepth(100);
const mw::FixedPoint kLevelDepth(70);
const mw::FixedPoint kOverlayDepth(69);
const mw::FixedPoint kBackDepth(10);

// Theme button k (id k + 1) stands at point "A<k+1>" but wears the art listed here.
const char* const kThemeArt[ThemeSelect::kThemes] = {"M7_A2Button", "M7_A1Button", "M7_A3Button"};
const char* const kThemePoints[ThemeSelect::kThemes] = {"A1", "A2", "A3"};
const char* const kLevelArt[ThemeSelect::kLevels] = {"M6_A1Button", "M6_A2Button", "M6_A3Button"};
const char* const kLevelPoints[ThemeSelect::kLevels] = {"A1_Levels", "A2_Levels", "A3_Levels"};
// Each theme's two lines when it is activated or hinted.
const char* const kThemeLines[ThemeSelect::kThemes][2] = {
    {"PKNA0099", "PKNA0100"}, {"PKNA0101", "PKNA0102"}, {"PKNA0103", "PKNA0104"}};
const char* const kHintTail = "PKNA0012";
const char* const kLevelLines[ThemeSelect::kLevels] = {"PKNA0016", "PKNA0016b", "PKNA0016c"};
// After "PKNA0017": the theme whose level was just opened.
const char* const kOpenedLines[ThemeSelect::kThemes] = {"PKNA0108", "PKNA0109", "PKNA0110"};
// After a third level: the first theme still to finish.
const char* const kUnfinishedLines[ThemeSelect::kThemes] = {"PKNA0111", "PKNA0112", "PKNA0113"};

// Without a settings object every setting counts as off, so LevelSelect then goes by the saved
// progress.
bool SettingOn(const char* name) {
    const mw::Settings* settings = mw::Settings::s_pSettings;
    return settings && settings->GetBoolValue(name);
}

// The theme's progress entry; null without a save record.
std::uint32_t* ThemeProgress(std::uint32_t theme) {
    GameSaveGame* save = GameSaveGame::s_pSaveGame;
    // ChosenTheme returns kThemes for "none"; that value ends here as null instead of indexing
    // past the array. The pointer otherwise leads into the record itself, and QueueHandOver raises
    // the progress by writing through it.
    if (!save || theme >= ThemeSelect::kThemes) return nullptr;
    return &save->GetData().ThemeProgress[theme];
}

// The saved hand-over of a finished trip; null without a save record.
std::uint32_t* SavedHandOver() {
    GameSaveGame* save = GameSaveGame::s_pSaveGame;
    return save ? &save->GetData().PathHandOver : nullptr;
}

} // namespace

// The buttons have to be made before the hand-over is acted on, because a finished trip selects
// its theme's button at the end.
ThemeSelect::ThemeSelect(bool firstVisit, const char*, const char*)
    : GameMenu(kBackground), m_pThemeButtons(), m_pLevelButtons(), m_bPanelShown(false), m_bPathFinished(false),
      m_bLevelUnlocked(), m_pChosenTheme(nullptr), m_pBackButton(nullptr), m_pBubbles(nullptr),
      m_pDarkOverlay(nullptr), m_bFirstVisit(firstVisit), m_bDone(false), m_FinishedLevel(0), m_FinishedTheme(0) {
    mw::TileAnimData* backArt = LoadArt("BackButton");
    m_pBubbles = MakeBubbles();
    // The overlay is the background's own art in a second animation, switched to its kIdleDark
    // sequence. It is built hidden, so LevelSelect only has to make it visible.
    m_pDarkOverlay = AddAnimation(m_AnimDataMap.GetAnimData(kBackground),
                                  mw::Vector3(mw::FixedPoint(), mw::FixedPoint(), kOverlayDepth));
    if (m_pDarkOverlay) {
        m_pDarkOverlay->Play(kIdleDark, 0);
        m_pDarkOverlay->SetVisible(false);
    }

    // Ids run on from ePark in index order, which is what lets ChosenTheme and the line tables get
    // the index back by subtracting ePark.
    for (std::uint32_t i = 0; i < kThemes; ++i)
        m_pThemeButtons[i] = MakeButton(kThemeArt[i], GetBackgroundPoint(kThemePoints[i], kButtonDepth),
                                        ThemeSelectButton::ePark + i);
    for (std::uint32_t i = 0; i < kLevels; ++i) {
        mw::TileAnimation* level = MakeAnimation(m_AnimDataMap.GetAnimData(kLevelArt[i]), kLevelPoints[i], kLevelDepth);
        // Held in the slide-on sequence rather than played: the slide itself is queued by
        // LevelSelect when the panel opens.
        if (level) level->Hold(kSlideOn, 0, level->GetHFlip(), level->GetVFlip());
        m_pLevelButtons[i] = level;
    }
    m_pBackButton =
        MakeButton(backArt, mw::Vector3(mw::FixedPoint(), mw::FixedPoint(), kBackDepth), ThemeSelectButton::eBack);

    mwfw::Button* t1 = m_pThemeButtons[0];
    mwfw::Button* t2 = m_pThemeButtons[1];
    mwfw::Button* t3 = m_pThemeButtons[2];
    mwfw::Button* back = m_pBackButton;
    // The links make a ring of the three themes, and each theme also leads to the back button.
    // Back leads to the first theme in every slot.
    AddButton(t1, t2, t3, t3, t2, back, back);
    AddButton(t2, t3, t1, t1, t3, back, back);
    AddButton(t3, t1, t2, t2, t1, back, back);
    AddButton(back, t1, t1, t1, t1, t1, t1);

    TakeHandOver(GameSceneManager::Get());
    if (m_bPathFinished) {
        // The selection stands in for a press: m_pChosenTheme is taken from it, so LevelSelect
        // finds the theme just as it does after Activate. The theme's two lines are not queued on
        // this way.
        if (m_FinishedTheme < kThemes) Select(m_pThemeButtons[m_FinishedTheme]);
        m_pChosenTheme = m_pSelected;
        m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItem<&ThemeSelect::LevelSelect>(this));
    } else if (m_bFirstVisit) {
        QueueVoice(kIntroLine, false);
    }
}

SceneMenu* ThemeSelect::CreateSceneMenu(const GameSceneManager::MenuFlags& flags) {
    return MakeSceneMenu(new ThemeSelect(flags.firstVisit, nullptr, nullptr));
}

// Copies the hand-over into this menu but leaves the manager's flag and the saved word set.
// LevelSelect clears both after the progress has been raised, so until then the hand-over can
// still be taken again.
void ThemeSelect::TakeHandOver(GameSceneManager* manager) {
    if (!manager) return;
    // After a restart the run's flag is gone, but the record still holds the hand-over.
    std::uint32_t* saved = SavedHandOver();
    if (!manager->Story().m_PathFinished && saved && (*saved & GameSaveGameData::kPathHandOverSet)) {
        manager->Story().m_PathFinished = 1;
        manager->Story().m_FinishedTheme = GameSaveGameData::HandOverTheme(*saved);
        manager->Story().m_FinishedLevel = GameSaveGameData::HandOverLevel(*saved);
    }
    if (!manager->Story().m_PathFinished) return;
    const std::uint32_t theme = manager->Story().m_FinishedTheme;
    const std::uint32_t level = manager->Story().m_FinishedLevel;
    // Both index the save record's progress and pick the lines: a stale or damaged value
    // must not write past the three themes or open a level out of turn.
    if (theme >= kThemes || level < 1 || level > kLevels) {
        mw::AutomationPrintf("ThemeSelect: finished theme %u level %u out of range; no hand-over\n", theme, level);
        // Both copies go, or the block above could bring the saved one back at the next visit.
        manager->Story().m_PathFinished = 0;
        if (saved) *saved = 0;
        return;
    }
    m_bPathFinished = true;
    m_FinishedTheme = theme;
    m_FinishedLevel = level;
}

// Gives kThemes also when the chosen button is the back button, since Activate stores whatever was
// selected.
std::uint32_t ThemeSelect::ChosenTheme() const {
    if (!m_pChosenTheme) return kThemes;
    const std::int32_t id = static_cast<std::int32_t>(m_pChosenTheme->m_Id);
    if (id < ThemeSelectButton::ePark || id > ThemeSelectButton::eDig) return kThemes;
    return static_cast<std::uint32_t>(id - ThemeSelectButton::ePark);
}

void ThemeSelect::QueueVoice(const char* name, bool wait) { QueueLine(name, SoundCategory::eMenuVoice, wait); }

bool ThemeSelect::HandleInput() {
    if (m_bDone) return false;
    const std::uint32_t pressed = PressedThisFrame();
    // These two tests stand ahead of the panel branch, so a first move and home or B are looked at
    // in both stages of the menu.
    if (FirstMoveSelects(pressed, m_pThemeButtons[0])) return true;
    if (HomeOrBGoesBack(pressed, SoundCategory::eSystem, [this] { Back(); })) return true;
    if (pressed & mw::BUTTON_HINT) {
        // Activate locks the input while LevelSelect waits in the sequencer. Without this test a
        // hint at that moment would empty the sequencer and drop LevelSelect, along with the
        // unlock that it queues.
        if (IsInputLocked()) return false;
        PlayNow(kHintSound, SoundCategory::eMenuEffect);
        m_Sequencer.Empty();
        const int id = GetSelectedId();
        if (id >= ThemeSelectButton::ePark && id <= ThemeSelectButton::eDig) {
            QueueVoice(kThemeLines[id - ThemeSelectButton::ePark][0], true);
            QueueVoice(kThemeLines[id - ThemeSelectButton::ePark][1], true);
            QueueVoice(kHintTail, true);
        } else {
            QueueVoice(kIntroLine, true);
        }
        return true;
    }
    // With the panel up the base menu no longer sees the input, so a touch there cannot activate a
    // theme button.
    if (!m_bPanelShown) return Menu::HandleInput();
    return HandlePanelTouch();
}

// The levels are plain animations, not buttons, so their hit test is done by hand. All four edges
// count as inside: with left 10 and right 50, both x = 10 and x = 50 hit.
bool ThemeSelect::InsideLevelButton(std::uint32_t index, const mw::Vector2& point) const {
    const mw::TileAnimation* level = m_pLevelButtons[index];
    // A frame without the rectangle is hit nowhere (its empty rectangle would hold 0, 0).
    if (!level || !level->HasRect(kHotspot, -1, mw::CURRENT_SEQUENCE_HASH)) return false;
    const mw::Rectangle r = level->GetRect(kHotspot, -1, mw::CURRENT_SEQUENCE_HASH);
    return r.left <= point.x && point.x <= r.right && r.top <= point.y && point.y <= r.bottom;
}

bool ThemeSelect::HandlePanelTouch() {
    const mw::Screen::MultiTouchState* touch = FirstTouch();
    if (!touch || !touch->m_bPressed) return false;
    const mw::Vector2 point = touch->m_DownPosition;
    for (std::uint32_t i = 0; i < kLevels; ++i) {
        const bool last = i + 1 == kLevels;
        if (InsideLevelButton(i, point)) {
            if (m_bLevelUnlocked[i]) return ChooseLevel(i + 1);
            // A locked level takes the touch from the ones behind it only when it is the last.
            if (last) return false;
            continue;
        }
        // The back button is tested as soon as one level misses the point, not after all of them.
        // Where it overlaps the second or third level but not the first, back therefore wins;
        // inside an unlocked first level, that level wins.
        if (m_pBackButton && m_pBackButton->HitTest(point, true, true)) return BackFromPanel();
        if (last) return false;
    }
    return false;
}

// Takes the level as 1 to 3, the form the manager's m_Level holds, and subtracts one for the
// tables here. The sequencer is emptied before anything is queued, so leftover panel lines do not
// delay the end of the scene.
bool ThemeSelect::ChooseLevel(std::uint32_t level) {
    if (GameSceneManager* manager = GameSceneManager::Get()) manager->Story().m_Level = level;
    LockInput();
    if (mw::TileAnimation* button = m_pLevelButtons[level - 1]) button->Play(kTriggerLook, 0);
    m_Sequencer.Empty();
    QueueLine(kSelectSound, SoundCategory::eClick, true);
    QueueVoice(kLevelLines[level - 1], false);
    m_bDone = true;
    BeginLeaving();
    m_Sequencer.AppendItem(new DoneSceneSeqItem(mwfw::ExitReason::eCompleted));
    return true;
}

// Goes the same way as a press of the back button: Activate queues the back sound and calls Back,
// which ends the scene with eSettings because the panel is shown.
bool ThemeSelect::BackFromPanel() {
    Select(m_pBackButton);
    Activate();
    Trigger();
    LockInput();
    m_bDone = true;
    return true;
}

void ThemeSelect::Activate() {
    Menu::Activate();
    LockInput();
    // Has to come before the new items are queued, otherwise it would drop them too.
    m_Sequencer.Empty();
    const int id = GetSelectedId();
    if (id >= ThemeSelectButton::ePark && id <= ThemeSelectButton::eDig) {
        QueueLine(kSelectSound, SoundCategory::eEffect, false);
        QueueVoice(kThemeLines[id - ThemeSelectButton::ePark][0], true);
        QueueVoice(kThemeLines[id - ThemeSelectButton::ePark][1], true);
        m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItem<&ThemeSelect::LevelSelect>(this));
    } else if (id == ThemeSelectButton::eBack) {
        QueueLine(kBackSound, SoundCategory::eClick, true);
        Back();
    }
    // Kept apart from m_pSelected because LevelSelect deselects before it asks ChosenTheme for the
    // theme.
    m_pChosenTheme = m_pSelected;
}

void ThemeSelect::Invalid(mwfw::Button* button) {
    Menu::Invalid(button);
    m_Sequencer.Empty();
}

// m_bDone is raised before the request and makes a second call return at once. If the request is
// refused it is lowered again, so a later back can try once more. The lock state is read before
// BeginLeaving so that CancelLeaving gets the state from before the attempt.
void ThemeSelect::Back() {
    if (m_bDone) return;
    const bool wasLocked = IsInputLocked();
    m_bDone = true;
    BeginLeaving();
    Select(m_pBackButton);
    if (!RequestSceneEnd(m_bPanelShown ? mwfw::ExitReason::eSettings : mwfw::ExitReason::eBack)) {
        m_bDone = false;
        CancelLeaving(wasLocked);
    }
}

void ThemeSelect::LevelSelect() {
    m_bPanelShown = true;
    if (m_pDarkOverlay) m_pDarkOverlay->SetVisible(true);
    Deselect();

    const std::uint32_t theme = ChosenTheme();
    if (SettingOn(kUnlockAllGames)) {
        for (bool& unlocked : m_bLevelUnlocked) unlocked = true;
    } else {
        const std::uint32_t* progress = ThemeProgress(theme);
        const std::uint32_t p = progress ? *progress : 0;
        // Progress counts the opened levels: at 2 the tests 2 >= 1 and 2 >= 2 open the first two,
        // and 2 >= 3 leaves the third locked. The value 4 of a finished theme opens all three, and
        // a missing record gives 0, which opens none.
        for (std::uint32_t i = 0; i < kLevels; ++i) m_bLevelUnlocked[i] = p >= i + 1;
    }

    for (std::uint32_t i = 0; i < kLevels; ++i) {
        if (!m_pLevelButtons[i]) continue;
        m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pLevelButtons[i], kSlideOn, 0, i + 1 < kLevels));
    }
    // Queued after the slides, because a slide played later would replace the inactive look.
    for (std::uint32_t i = 0; i < kLevels; ++i) {
        if (m_bLevelUnlocked[i] || !m_pLevelButtons[i]) continue;
        m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pLevelButtons[i], kInactive, 0, false));
    }

    // The unlocked flags above still come from the old progress. After level 1 with progress 1,
    // level 2 is first queued as inactive; QueueHandOver then raises the progress to 2, marks
    // level 2 unlocked and queues its prompt look.
    if (m_bPathFinished) QueueHandOver();

    QueueVoice(kPanelLine, false);
    // Cleared only now that QueueHandOver has used the values. The saved word has to go with the
    // flag, or TakeHandOver would restore it and the same trip would be celebrated again.
    if (GameSceneManager* manager = GameSceneManager::Get()) manager->Story().m_PathFinished = 0;
    if (std::uint32_t* saved = SavedHandOver()) *saved = 0;
    m_bPathFinished = false;
    // Last in the queue, this undoes the lock taken by Activate once the panel's items have had
    // their turn.
    m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItem<&mwfw::Menu::UnlockInput>(static_cast<mwfw::Menu*>(this)));
}

void ThemeSelect::QueueHandOver() {
    const std::uint32_t level = m_FinishedLevel;
    const std::uint32_t theme = m_FinishedTheme;
    if (std::uint32_t* progress = ThemeProgress(theme)) {
        // Progress is only ever raised: replaying level 1 in a theme at 4 compares 4 < 2 and
        // changes nothing. It can also jump, as when kUnlockAllGames let level 3 be played at
        // progress 1, which then becomes 4.
        if (*progress < level + 1) *progress = level + 1;
    }
    if (level < kLevels) {
        // The finished level counts from 1 and the array from 0, so the same number is the index
        // of the next level: level 1 finished opens index 1, the second level.
        m_bLevelUnlocked[level] = true;
        m_Sequencer.AppendItem(
            new mwfw::PlaySoundSeqItem(kFanfare, SoundCategory::eEffect, mwfw::kSeqIdUntagged, true, kFanfareVolume));
        if (m_pLevelButtons[level])
            m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pLevelButtons[level], kPromptLook, 0, false));
        QueueVoice(kNewLevelLine, true);
        QueueVoice(kOpenedLines[theme], true);
        return;
    }
    // Without a record there is nothing to tell finished themes from the others.
    if (!ThemeProgress(0)) return;
    // A theme is finished at kLevels + 1. With progress 4, 2, 4 the loop stops at the second theme
    // and speaks its line; only 4, 4, 4 gets past it to the badge and the achievement.
    for (std::uint32_t t = 0; t < kThemes; ++t) {
        if (*ThemeProgress(t) <= kLevels) {
            QueueVoice(kUnfinishedLines[t], true);
            return;
        }
    }
    if (GameSceneManager* manager = GameSceneManager::Get()) {
        manager->AwardBadge(static_cast<GameBadge::eGameBadge>(kCompletionBadge));
        manager->AwardAchievement(GameBadge::eThemeSelected);
    }
}

} // namespace game
