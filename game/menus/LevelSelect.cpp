/*
 * Offers the levels of the current story theme and ends the scene with the choice. The constructor
 * builds the level buttons disabled, links them with the back button, lets ApplyLocks enable what
 * progress allows and queues the greeting. HandleInput deals with the lock, the first move, home
 * or B and the hint button in that order before the framework's handler sees a press. Activate and
 * Back both pass through BeginLeaving, so whichever comes first ends the scene.
 */
#include "game/menus/LevelSelect.h"

#include "engine/core/AutomationPrintf.h"
#include "engine/core/Settings.h"
#include "engine/input/Buttons.h"
#include "engine/sound/SoundManager.h"
#include "framework/scene/ExitReason.h"
#include "framework/scene/SceneManager.h"
#include "framework/ui/Button.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/DeviceSounds.h"
#include "game/menus/MenuKeys.h"
#include "game/sound/SoundCategory.h"

namespace game {

const char* const LevelSelect::kBackground = "M6_Background";
const char* const LevelSelect::kGreeting = "PKNA0015";

namespace {

const char* const kUnlockAllGames = "Unlock All Games";
// This table and the two below are read with the same index: entry 0 belongs to level 1.
const char* const kLevelArt[LevelSelect::kLevels] = {"M6_A1Button", "M6_A2Button", "M6_A3Button"};
const char* const kLevelPoints[LevelSelect::kLevels] = {"A1", "A2", "A3"};
const char* const kLevelLines[LevelSelect::kLevels] = {"PKNA0016", "PKNA0016b", "PKNA0016c"};
const mw::FixedPoint kLevelDepth(100);
const mw::FixedPoint kBackDepth(10);

} // namespace

LevelSelect::LevelSelect(const char*, const char*)
    : GameMenu(kBackground), m_pLevelButtons(), m_pBackButton(nullptr) {
    mw::TileAnimData* backArt = LoadArt("BackButton");
    for (std::uint32_t i = 0; i < kLevels; ++i) {
        // The ids run on from eLevel1 in step with the index, which lets Activate turn an id back
        // into a table index.
        m_pLevelButtons[i] =
            MakeButton(kLevelArt[i], GetBackgroundPoint(kLevelPoints[i], kLevelDepth), LevelSelectButton::eLevel1 + i);
        // Locked until ApplyLocks opens what the theme's progress allows.
        m_pLevelButtons[i]->Disable();
    }
    m_pBackButton =
        MakeButton(backArt, mw::Vector3(mw::FixedPoint(), mw::FixedPoint(), kBackDepth), LevelSelectButton::eBack);

    mwfw::Button* l1 = m_pLevelButtons[0];
    mwfw::Button* l2 = m_pLevelButtons[1];
    mwfw::Button* l3 = m_pLevelButtons[2];
    mwfw::Button* back = m_pBackButton;
    // The first two links run along the levels, l3 going on to l1, while the first link of l1
    // leads to back. The remaining four lead from any level to back, and back leads to l1 in all
    // six.
    AddButton(l1, back, l2, back, back, back, back);
    AddButton(l2, l1, l3, back, back, back, back);
    AddButton(l3, l2, l1, back, back, back, back);
    AddButton(back, l1, l1, l1, l1, l1, l1);

    ApplyLocks();
    QueueLine(kGreeting, SoundCategory::eMenuVoice, false);
}

SceneMenu* LevelSelect::CreateSceneMenu(const GameSceneManager::MenuFlags&) {
    return MakeSceneMenu(new LevelSelect(nullptr, nullptr));
}

void LevelSelect::ApplyLocks() {
    const mw::Settings* settings = mw::Settings::s_pSettings;
    std::uint32_t progress = 0;
    if (settings && settings->GetBoolValue(kUnlockAllGames)) {
        // The debug setting opens every level without looking at the theme or the save.
        progress = kLevels;
    } else {
        const GameSceneManager* manager = GameSceneManager::Get();
        const GameSaveGame* save = GameSaveGame::s_pSaveGame;
        // Without a scene manager the first theme's progress is used.
        const std::uint32_t theme = manager ? manager->Story().m_Theme : 0;
        if (theme >= GameSaveGameData::kThemes) {
            // Only a damaged state gets here; every level stays locked rather than reading
            // past the record's three themes.
            mw::AutomationPrintf("LevelSelect: theme %u out of range; every level locked\n", theme);
        } else if (save) {
            progress = save->GetData().ThemeProgress[theme];
        }
    }
    for (std::uint32_t i = 0; i < kLevels; ++i) {
        // Progress counts the opened levels: 2 enables indexes 0 and 1 and leaves index 2 locked,
        // and 0 leaves all three locked. Buttons are only ever enabled here, so the constructor
        // has to disable them first.
        if (progress >= i + 1) Enable(m_pLevelButtons[i]);
    }
}

bool LevelSelect::HandleInput() {
    if (IsInputLocked()) return false;
    const std::uint32_t pressed = PressedThisFrame();
    if (FirstMoveSelects(pressed, m_pLevelButtons[0])) return true;
    if (HomeOrBGoesBack(pressed, SoundCategory::eSystem, [this] { Back(); })) return true;
    // The hint button has nothing to show here: it clicks, and the press is used up.
    if (pressed & mw::BUTTON_HINT) {
        PlayNow(sounds::kHintButton, SoundCategory::eMenuEffect);
        return true;
    }
    return Menu::HandleInput();
}

void LevelSelect::Activate() {
    // The first choice ends the scene; the lock keeps B, home and a second choice out.
    if (!BeginLeaving()) return;
    Menu::Activate();
    const int id = GetSelectedId();
    // Drops the steps still queued, such as a greeting that has not started, so the select sound
    // comes next.
    m_Sequencer.Empty();
    QueueLine(sounds::kMenuSelect, SoundCategory::eClick, true);
    // A level button's id is its level.
    if (id >= LevelSelectButton::eLevel1 && id <= LevelSelectButton::eLevel3)
        QueueLine(kLevelLines[id - 1], SoundCategory::eMenuVoice, false);
    if (id == LevelSelectButton::eBack) QueueLine(sounds::kBack, SoundCategory::eClick, false);
    // Only the select sound was queued as waiting. For level 2 the steps are the select sound,
    // then "PKNA0016b", then this one, which does not hold until the spoken line ends.
    m_Sequencer.AppendItem(new DoneSceneSeqItem(mwfw::ExitReason::eCompleted));
}

void LevelSelect::Invalid(mwfw::Button* button) {
    Menu::Invalid(button);
    // Emptying the queue removes only steps it still holds; a line already playing needs the stop
    // below.
    m_Sequencer.Empty();
    // The greeting plays as the category's own copy, which the sequencer no longer holds.
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance) sounds->Stop(SoundCategory::eMenuVoice);
}

void LevelSelect::Back() {
    // Home and B both lead here; only the first ends the scene.
    const bool wasLocked = IsInputLocked();
    if (!BeginLeaving()) return;
    // When the request is refused the scene goes on, so leaving is undone and the lock returns to
    // its earlier state; otherwise the menu would stay deaf to input.
    if (!RequestSceneEnd(mwfw::ExitReason::eBack)) CancelLeaving(wasLocked);
}

} // namespace game
