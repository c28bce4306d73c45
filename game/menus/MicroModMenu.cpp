#include "game/menus/MicroModMenu.h"

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/files/DownloadManager.h"
#include "engine/input/Buttons.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/screen/Screen.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "framework/scene/ExitReason.h"
#include "framework/scene/SceneManager.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/HoldAnimSequenceSeqItem.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/ui/Button.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/GameBadge.h"
#include "game/scenes/DeviceSounds.h"
#include "game/menus/MenuKeys.h"
#include "game/sound/SoundCategory.h"

namespace game {

const char* const MicroModMenu::kBackground = "M4_Background";
const char* const MicroModMenu::kContentIds[kExtras] = {"000001", "000002", "000003", "000004", "000005"};

namespace {

const char* const kNothingDownloadedLine = "PKNA0075";
const char* const kLockedFollowUp = "PKNA0076";
const char* const kSwitchedOnLine = "PKNA0090";
const char* const kSwitchedOffLine = "PKNA0091";
const char* const kBackSound = sounds::kBack;
const char* const kHintSound = sounds::kHintButton;

const mw::FixedPoint kExtraDepth(20);
const mw::FixedPoint kSwitchDepth(10);
const std::uint32_t kOrigin = mw::HashConst("Origin");
const std::uint32_t kDownloaded = mw::HashConst("Downloaded");
const std::uint32_t kLocked = mw::HashConst("Locked");
const std::uint32_t kLitY = mw::HashConst("LitY");
const std::uint32_t kUnlitY = mw::HashConst("UnlitY");
const std::uint32_t kLitX = mw::HashConst("LitX");
const std::uint32_t kUnlitX = mw::HashConst("UnlitX");
const char* const kExtraPoints[MicroModMenu::kExtras] = {"Mod1", "Mod2", "Mod3", "Mod4", "Mod5"};

GameSaveGameData* Record() {
    return GameSaveGame::s_pSaveGame ? &GameSaveGame::s_pSaveGame->GetData() : nullptr;
}

} // namespace

MicroModMenu::MicroModMenu(bool firstVisit, const char*, const char*)
    : Menu(nullptr, kBackground), m_pBackButton(nullptr), m_pBackData(nullptr), m_bDownloaded(), m_bSwitchOn(false),
      m_pYesSwitch(nullptr), m_pYesData(nullptr), m_pNoSwitch(nullptr), m_pNoData(nullptr), m_pExtras(),
      m_pExtraData(nullptr), m_bFirstVisit(firstVisit), m_bDone(false) {
    CentreBackground();
    m_pExtraData = new mw::TileAnimData("M4_Mod", false, false);
    const mw::DownloadManager* downloads = mw::DownloadManager::Get();
    bool anyDownloaded = false;
    for (int i = 0; i < kExtras; ++i) {
        m_bDownloaded[i] = downloads && downloads->IsDownloaded(kContentIds[i]);
        anyDownloaded = anyDownloaded || m_bDownloaded[i];
        m_pExtras[i] = MakeAnimation(m_pExtraData, kExtraPoints[i], kExtraDepth);
        m_pExtras[i]->Hold(m_bDownloaded[i] ? kDownloaded : kLocked, i, false, false);
    }
    if (m_bDownloaded[kExtras - 1]) {
        m_pYesData = new mw::TileAnimData("M4_CheckCross", false, false);
        m_pNoData = new mw::TileAnimData("M4_CheckCross", false, false);
        m_pYesSwitch = MakeAnimation(m_pYesData, "MenuCross", kSwitchDepth);
        m_pNoSwitch = MakeAnimation(m_pNoData, "MenuCheck", kSwitchDepth);
        const GameSaveGameData* record = Record();
        m_bSwitchOn = record && record->ModContentEnabled;
        m_pYesSwitch->Hold(m_bSwitchOn ? kLitY : kUnlitY, 0, false, false);
        m_pNoSwitch->Hold(m_bSwitchOn ? kUnlitX : kLitX, 0, false, false);
        m_pYesSwitch->SetLoop(true);
        m_pNoSwitch->SetLoop(true);
    }
    m_pBackData = new mw::TileAnimData("BackButton", false, false);
    m_pBackButton = new mwfw::Button(m_pBackData, m_AnimEngine, mw::Vector3(mw::FixedPoint(), mw::FixedPoint(), kSwitchDepth));
    m_pBackButton->Enable();
    m_pBackButton->m_Id = kBackId;
    AddButton(m_pBackButton, m_pBackButton, m_pBackButton, m_pBackButton, m_pBackButton, m_pBackButton, m_pBackButton);

    if (m_bFirstVisit && !anyDownloaded)
        m_Sequencer.AppendItem(new mwfw::PlayStreamingSoundSeqItem(kNothingDownloadedLine, SoundCategory::eMenuVoice,
                                                                   mwfw::kSeqIdUntagged, false, kSoundPriority));
}

MicroModMenu::~MicroModMenu() {
    // Queued steps point at the switch.
    m_Sequencer.Empty();
    m_pSelected = nullptr;
    delete m_pBackButton;
    delete m_pBackData;
    for (mw::TileAnimation* animation : {m_pYesSwitch, m_pNoSwitch}) {
        if (!animation) continue;
        m_AnimEngine.RemoveAnimation(animation);
        delete animation;
    }
    for (mw::TileAnimation* extra : m_pExtras) {
        if (!extra) continue;
        m_AnimEngine.RemoveAnimation(extra);
        delete extra;
    }
    delete m_pExtraData;
    delete m_pYesData;
    delete m_pNoData;
}

SceneMenu* MicroModMenu::CreateSceneMenu(const GameSceneManager::MenuFlags& flags) {
    return MakeSceneMenu(new MicroModMenu(flags.firstVisit, nullptr, nullptr));
}

mw::TileAnimation* MicroModMenu::MakeAnimation(mw::TileAnimData* data, const char* point, mw::FixedPoint depth) {
    mw::TileAnimation* animation = data->CreateCellAnimation();
    animation->SetAnchor(kOrigin);
    animation->SetPosition(GetBackgroundPoint(point, depth));
    m_AnimEngine.AddAnimation(animation);
    return animation;
}

bool MicroModMenu::HandleInput() {
    // Touches on the extras and the switch are answered even while the input is locked.
    const std::uint32_t pressed = PressedThisFrame();
    if (HomeOrBGoesBack(pressed, SoundCategory::eSystem, [this] { Back(); })) return true;
    const mw::Screen::MultiTouchState* touch = FirstTouch();
    if (touch && touch->m_bPressed) {
        const mw::Animation* hit = m_AnimEngine.FindAnimation(touch->m_DownPosition, false);
        if (hit) {
            for (std::uint8_t i = 0; i < kExtras; ++i) {
                if (hit != m_pExtras[i]) continue;
                if (i == kExtras - 1 && m_bDownloaded[i]) SayMenuMod();
                else SayMod(i);
            }
            if (hit == m_pYesSwitch) SwitchOn();
            else if (hit == m_pNoSwitch) SwitchOff();
        }
        return Menu::HandleInput();
    }
    if (pressed & mw::BUTTON_HINT) {
        PlayNow(kHintSound, SoundCategory::eMenuEffect);
        return true;
    }
    return Menu::HandleInput();
}

void MicroModMenu::Activate() {
    Menu::Activate();
    m_Sequencer.Empty();
    if (m_pSelected == m_pBackButton) {
        PlayNow(kBackSound, SoundCategory::eSystem);
        Back();
    }
}

void MicroModMenu::Back() {
    if (m_bDone) return;
    m_bDone = RequestSceneEnd(mwfw::ExitReason::eExitConfirmed);
}

void MicroModMenu::SayMod(std::uint8_t index) {
    if (index >= kExtras) return;
    CutQueue();
    if (m_bDownloaded[index]) {
        QueueLine(m_Dialogue.Get(index + M4Dialogue::kExtras));
    } else {
        QueueLine(m_Dialogue.Get(index));
        QueueLine(kLockedFollowUp);
    }
}

void MicroModMenu::SayMenuMod() {
    if (!m_pYesSwitch || !m_pNoSwitch) return;
    LockInput();
    const bool british = MicroModMenu_pf::IsBritishLocale();
    const char* const yesLine = british ? "PKNA0087" : "PKNA0086";
    const char* const noLine = british ? "PKNA0089" : "PKNA0088";
    CutQueue();
    m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pYesSwitch, kLitY, 0, true));
    QueueLine(yesLine);
    QueueHold(m_pYesSwitch, kUnlitY, kKeepItemId);
    m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pNoSwitch, kLitX, 0, true));
    QueueLine(noLine);
    // The switch always ends showing its state, and the input unlocked.
    QueueHold(m_pNoSwitch, kUnlitX, kKeepItemId);
    if (m_bSwitchOn) QueueHold(m_pYesSwitch, kLitY, kKeepItemId);
    else QueueHold(m_pNoSwitch, kLitX, kKeepItemId);
    m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItem<&mwfw::Menu::UnlockInput>(this, kKeepItemId));
}

void MicroModMenu::SwitchOn() {
    if (GameSceneManager* manager = GameSceneManager::Get()) manager->AwardAchievement(GameBadge::eExtrasVisited);
    if (GameSaveGameData* record = Record()) record->ModContentEnabled = 1;
    m_bSwitchOn = true;
    CutQueue();
    QueueHold(m_pYesSwitch, kLitY, mwfw::kSeqIdUntagged);
    QueueHold(m_pNoSwitch, kUnlitX, mwfw::kSeqIdUntagged);
    QueueLine(kSwitchedOnLine);
}

void MicroModMenu::SwitchOff() {
    if (GameSaveGameData* record = Record()) record->ModContentEnabled = 0;
    m_bSwitchOn = false;
    CutQueue();
    QueueHold(m_pYesSwitch, kUnlitY, mwfw::kSeqIdUntagged);
    QueueHold(m_pNoSwitch, kLitX, mwfw::kSeqIdUntagged);
    QueueLine(kSwitchedOffLine);
}

void MicroModMenu::CutQueue() { m_Sequencer.TerminateItemID(mwfw::kSeqIdUntagged, true); }

void MicroModMenu::QueueLine(const char* name) {
    m_Sequencer.AppendItem(new mwfw::PlayStreamingSoundSeqItem(name, SoundCategory::eMenuDescription, mwfw::kSeqIdUntagged,
                                                               false, kSoundPriority));
}

void MicroModMenu::QueueHold(mw::TileAnimation* animation, std::uint32_t sequence, std::uint32_t id) {
    m_Sequencer.AppendItem(new mwfw::HoldAnimSequenceSeqItem(animation, sequence, 0, id));
}

} // namespace game
