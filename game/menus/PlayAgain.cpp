#include "game/menus/PlayAgain.h"

#include "engine/anim/TileAnimData.h"
#include "engine/input/Buttons.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/screen/Screen.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "framework/scene/SceneManager.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/ui/Button.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/DeviceSounds.h"
#include "game/sound/SoundCategory.h"

namespace game {

const char* const PlayAgain::kBackground = "M5_Background";
const char* const PlayAgain::kQuestion = "PKNA0203";
const char* const PlayAgain::kPromptSound = sounds::kPrompt;
const char* const PlayAgain::kSelectSound = sounds::kMenuSelect;
const char* const PlayAgain::kClickSound = sounds::kDefaultClick;

namespace {

const mw::FixedPoint kDepth(10);
const std::uint32_t kClickKeys = mw::BUTTON_HINT | mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_RIGHT_SHOULDER |
                                 mw::BUTTON_DPAD_UP | mw::BUTTON_DPAD_DOWN | mw::BUTTON_DPAD_LEFT |
                                 mw::BUTTON_DPAD_RIGHT;

} // namespace

PlayAgain::PlayAgain(const char*, const char*)
    : Menu(nullptr, kBackground), m_Question(kQuestion), m_pYesButton(nullptr),
      m_pYesData(new mw::TileAnimData("YesButton", false, false)), m_pNoButton(nullptr),
      m_pNoData(new mw::TileAnimData("NoButton", false, false)) {
    CentreBackground();
    // Each button stands at the point named for the other one.
    m_pYesButton = new mwfw::Button(m_pYesData, m_AnimEngine, GetBackgroundPoint("NoButton", kDepth));
    m_pYesButton->m_Id = kYesId;
    m_pYesButton->Enable();
    m_pNoButton = new mwfw::Button(m_pNoData, m_AnimEngine, GetBackgroundPoint("YesButton", kDepth));
    m_pNoButton->m_Id = kNoId;
    m_pNoButton->Enable();
    mwfw::Button* yes = m_pYesButton;
    mwfw::Button* no = m_pNoButton;
    AddButton(yes, no, no, no, no, no, no);
    AddButton(no, yes, yes, yes, yes, yes, yes);
}

SceneMenu* PlayAgain::CreateSceneMenu(const GameSceneManager::MenuFlags&) {
    return MakeSceneMenu(new PlayAgain(nullptr, nullptr));
}

PlayAgain::~PlayAgain() {
    m_Sequencer.Empty();
    delete m_pYesButton;
    delete m_pYesData;
    delete m_pNoButton;
    delete m_pNoData;
    m_pSelected = nullptr;
}

void PlayAgain::Open() {
    Menu::Open();
    m_Sequencer.AppendItem(new mwfw::PlayStreamingSoundSeqItem(kPromptSound, SoundCategory::eClick, mwfw::kSeqIdUntagged,
                                                               false, kSoundPriority));
    m_Sequencer.AppendItem(new mwfw::PlayStreamingSoundSeqItem(m_Question.c_str(), SoundCategory::eVoice,
                                                               mwfw::kSeqIdUntagged, false, kSoundPriority));
}

bool PlayAgain::HandleInput() {
    if (IsInputLocked()) return true;
    const std::uint32_t pressed = PressedThisFrame();
    const mw::Screen::MultiTouchState* touch = FirstTouch();
    if (pressed & mw::BUTTON_A) {
        Select(m_pYesButton);
        Activate();
    } else if (pressed & mw::BUTTON_B) {
        Select(m_pNoButton);
        Activate();
    } else if (pressed & kClickKeys) {
        PlayClick();
    } else if (touch && touch->m_bPressed) {
        if (mwfw::Button* button = FindButton(touch->m_DownPosition)) {
            Select(button);
            Activate();
        } else {
            PlayClick();
        }
    }
    return true;
}

void PlayAgain::Activate() {
    // A choice is made once: the scene is ended by the first.
    if (!BeginLeaving()) return;
    Menu::Activate();
    m_Sequencer.Empty();
    m_Sequencer.AppendItem(new mwfw::PlayStreamingSoundSeqItem(kSelectSound, SoundCategory::eClick, mwfw::kSeqIdUntagged,
                                                               true, kSoundPriority));
    const int choice = GetSelectedId();
    if (choice == static_cast<int>(kYesId)) m_Sequencer.AppendItem(new DoneSceneSeqItem(mwfw::ExitReason::eBonus));
    else if (choice == static_cast<int>(kNoId)) m_Sequencer.AppendItem(new DoneSceneSeqItem(mwfw::ExitReason::eBack));
}

void PlayAgain::PlayClick() {
    mw::SoundManager* sounds = mw::SoundManager::sm_pInstance;
    if (!sounds) return;
    mw::StreamingSound click(kClickSound, true);
    sounds->Play(&click, SoundCategory::eMenuEffect, true);
}

} // namespace game
