/*
 * Shows five extras as downloaded or locked, speaks about the one touched and lets the player
 * switch the fifth one's content on or off. The constructor reads the download state once, and the
 * pictures, lines and switch follow that copy. HandleInput tests touches against the animations
 * itself and then passes them on to Menu. Queued steps are untagged or carry kKeepItemId: CutQueue
 * drops the first kind, while the second still runs to restore the switch and unlock the input.
 */
#include "game/menus/MicroModMenu.h"

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/files/DownloadManager.h"
#include "engine/input/Buttons.h"
#include "engine/screen/Screen.h"
#include "framework/scene/ExitReason.h"
#include "framework/scene/SceneManager.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/HoldAnimSequenceSeqItem.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "framework/ui/Button.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/GameBadge.h"
#include "game/scenes/DeviceSounds.h"
#include "game/menus/MenuKeys.h"
#include "game/sound/SoundCategory.h"

namespace game {

const char* const MicroModMenu::kBackground = "M4_Background";
// Index i means the same extra here, in kExtraPoints, in m_bDownloaded and in M4Dialogue's first
// five entries, so the orders have to agree.
const char* const MicroModMenu::kContentIds[kExtras] = {"000001", "000002", "000003", "000004", "000005"};

namespace {

const char* const kNothingDownloadedLine = "PKNA0075";
const char* const kLockedFollowUp = "PKNA0076";
const char* const kSwitchedOnLine = "PKNA0090";
const char* const kSwitchedOffLine = "PKNA0091";

const mw::FixedPoint kExtraDepth(20);
const mw::FixedPoint kSwitchDepth(10);
const std::uint32_t kDownloaded = mw::HashConst("Downloaded");
const std::uint32_t kLocked = mw::HashConst("Locked");
const std::uint32_t kLitY = mw::HashConst("LitY");
const std::uint32_t kUnlitY = mw::HashConst("UnlitY");
const std::uint32_t kLitX = mw::HashConst("LitX");
const std::uint32_t kUnlitX = mw::HashConst("UnlitX");
const char* const kExtraPoints[MicroModMenu::kExtras] = {"Mod1", "Mod2", "Mod3", "Mod4", "Mod5"};

} // namespace

MicroModMenu::MicroModMenu(bool firstVisit, const char*, const char*)
    : GameMenu(kBackground), m_pBackButton(nullptr), m_bDownloaded(), m_bSwitchOn(false), m_pYesSwitch(nullptr),
      m_pNoSwitch(nullptr), m_pExtras(), m_bFirstVisit(firstVisit), m_bDone(false) {
    mw::TileAnimData* extras = LoadArt("M4_Mod");
    const mw::DownloadManager* downloads = mw::DownloadManager::Get();
    bool anyDownloaded = false;
    for (int i = 0; i < kExtras; ++i) {
        // Without a download manager each extra counts as locked.
        m_bDownloaded[i] = downloads && downloads->IsDownloaded(kContentIds[i]);
        anyDownloaded = anyDownloaded || m_bDownloaded[i];
        m_pExtras[i] = MakeAnimation(extras, kExtraPoints[i], kExtraDepth);
        // One art file serves the five: the sequence tells downloaded from locked, and i picks the
        // extra's place in it.
        m_pExtras[i]->Hold(m_bDownloaded[i] ? kDownloaded : kLocked, i, false, false);
    }
    // The switch exists only with the fifth extra downloaded; otherwise both pointers stay null.
    if (m_bDownloaded[kExtras - 1]) {
        m_pYesSwitch = MakeAnimation(LoadArt("M4_CheckCross"), "MenuCross", kSwitchDepth);
        m_pNoSwitch = MakeAnimation(LoadArt("M4_CheckCross"), "MenuCheck", kSwitchDepth);
        const GameSaveGameData* record = SaveRecord();
        m_bSwitchOn = record && record->ModContentEnabled;
        m_pYesSwitch->Hold(m_bSwitchOn ? kLitY : kUnlitY, 0, false, false);
        m_pNoSwitch->Hold(m_bSwitchOn ? kUnlitX : kLitX, 0, false, false);
        m_pYesSwitch->SetLoop(true);
        m_pNoSwitch->SetLoop(true);
    }
    m_pBackButton = MakeButton("BackButton", mw::Vector3(mw::FixedPoint(), mw::FixedPoint(), kSwitchDepth), kBackId);
    AddButton(m_pBackButton, m_pBackButton, m_pBackButton, m_pBackButton, m_pBackButton, m_pBackButton, m_pBackButton);

    if (m_bFirstVisit && !anyDownloaded) QueueLine(kNothingDownloadedLine, SoundCategory::eMenuVoice, true);
}

SceneMenu* MicroModMenu::CreateSceneMenu(const GameSceneManager::MenuFlags& flags) {
    return MakeSceneMenu(new MicroModMenu(flags.firstVisit, nullptr, nullptr));
}

bool MicroModMenu::HandleInput() {
    // Touches on the extras and the switch are answered even while the input is locked.
    const std::uint32_t pressed = PressedThisFrame();
    if (HomeOrBGoesBack(pressed, SoundCategory::eSystem, [this] { Back(); })) return true;
    const mw::Screen::MultiTouchState* touch = FirstTouch();
    if (touch && touch->m_bPressed) {
        const mw::Animation* hit = m_AnimEngine.FindAnimation(touch->m_DownPosition, false);
        // Needed beyond the loop: without a switch both switch pointers are null, and a touch that
        // hits nothing would match m_pYesSwitch below and turn the content on.
        if (hit) {
            for (std::uint8_t i = 0; i < kExtras; ++i) {
                if (hit != m_pExtras[i]) continue;
                if (i == kExtras - 1 && m_bDownloaded[i]) SayMenuMod();
                else SayMod(i);
            }
            if (hit == m_pYesSwitch || hit == m_pNoSwitch) SetSwitch(hit == m_pYesSwitch);
        }
        return Menu::HandleInput();
    }
    if (pressed & mw::BUTTON_HINT) {
        PlayNow(sounds::kHintButton, SoundCategory::eMenuEffect);
        return true;
    }
    return Menu::HandleInput();
}

void MicroModMenu::Activate() {
    Menu::Activate();
    m_Sequencer.Empty();
    if (m_pSelected == m_pBackButton) {
        PlayNow(sounds::kBack, SoundCategory::eSystem);
        Back();
    }
}

void MicroModMenu::Back() {
    if (m_bDone) return;
    // Keeps the request's answer, so one that was refused can be made again by a later call.
    m_bDone = RequestSceneEnd(mwfw::ExitReason::eExitConfirmed);
}

void MicroModMenu::SayMod(std::uint8_t index) {
    if (index >= kExtras) return;
    CutQueue();
    // For index 2, a downloaded extra speaks entry 7, PKNA0084; a locked one speaks entry 2,
    // PKNA0079, followed by PKNA0076.
    if (m_bDownloaded[index]) {
        QueueDescription(m_Dialogue.Get(index + M4Dialogue::kExtras));
    } else {
        QueueDescription(m_Dialogue.Get(index));
        QueueDescription(kLockedFollowUp);
    }
}

void MicroModMenu::SayMenuMod() {
    if (!m_pYesSwitch || !m_pNoSwitch) return;
    LockInput();
    const bool british = MicroModMenu_pf::IsBritishLocale();
    // PKNA0086 is also M4Dialogue's entry 9, the fifth extra's downloaded line, which this
    // explanation speaks in place of SayMod.
    const char* const yesLine = british ? "PKNA0087" : "PKNA0086";
    const char* const noLine = british ? "PKNA0089" : "PKNA0088";
    CutQueue();
    m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pYesSwitch, kLitY, 0, true));
    QueueDescription(yesLine);
    // The holds carry the kept id and the plays and lines do not, so a cut midway skips the talk
    // and still puts both marks out before the right one is lit.
    QueueHold(m_pYesSwitch, kUnlitY, kKeepItemId);
    m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pNoSwitch, kLitX, 0, true));
    QueueDescription(noLine);
    // The switch always ends showing its state, and the input unlocked.
    QueueHold(m_pNoSwitch, kUnlitX, kKeepItemId);
    if (m_bSwitchOn) QueueHold(m_pYesSwitch, kLitY, kKeepItemId);
    else QueueHold(m_pNoSwitch, kLitX, kKeepItemId);
    m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItem<&mwfw::Menu::UnlockInput>(this, kKeepItemId));
}

void MicroModMenu::SetSwitch(bool on) {
    if (on) {
        if (GameSceneManager* manager = GameSceneManager::Get()) manager->AwardAchievement(GameBadge::eExtrasVisited);
    }
    // Without a save record the choice lasts only in m_bSwitchOn, until the menu is gone.
    if (GameSaveGameData* record = SaveRecord()) record->ModContentEnabled = on ? 1 : 0;
    m_bSwitchOn = on;
    CutQueue();
    // Kept steps of a cut explanation are still ahead in the queue and may show the old state, so
    // these holds have to come after them to leave the new one showing.
    QueueHold(m_pYesSwitch, on ? kLitY : kUnlitY, mwfw::kSeqIdUntagged);
    QueueHold(m_pNoSwitch, on ? kUnlitX : kLitX, mwfw::kSeqIdUntagged);
    QueueDescription(on ? kSwitchedOnLine : kSwitchedOffLine);
}

// Unlike Empty, which Activate uses, this leaves steps with an id of their own in the queue.
void MicroModMenu::CutQueue() { m_Sequencer.TerminateItemID(mwfw::kSeqIdUntagged, true); }

void MicroModMenu::QueueDescription(const char* name) { QueueLine(name, SoundCategory::eMenuDescription, true); }

void MicroModMenu::QueueHold(mw::TileAnimation* animation, std::uint32_t sequence, std::uint32_t id) {
    m_Sequencer.AppendItem(new mwfw::HoldAnimSequenceSeqItem(animation, sequence, 0, id));
}

} // namespace game
