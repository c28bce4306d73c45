/*
 * Asks whether to leave the current scene and carries out the answer. Open readies the buttons,
 * ExitPrompt then stores the target scene and picks text and voice from it, and Activate or Back
 * locks the input and appends the consequences to the menu's sequencer. The stored target decides
 * later what yes does, so ExitPrompt has to run before a choice is made. One flag, set by
 * BeginLeaving and reset by ClearLeaving, keeps a second yes from ending the scene again.
 */
#include "game/menus/GameExitPopUp.h"

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "engine/screen/WindowManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "framework/scene/SceneManager.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/FunctionSeqItem.h"
#include "framework/ui/Button.h"
#include "game/menus/MenuKeys.h"
#include "game/scenes/DeviceSounds.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneIds.h"
#include "game/sound/SoundCategory.h"

namespace game {

const char* const GameExitPopUp::kBackground = "ExitPopUp";
const char* const GameExitPopUp::kTextData = "ExitPopUpText";
const char* const GameExitPopUp::kSelectSound = sounds::kMenuSelect;
const char* const GameExitPopUp::kBackSound = sounds::kBack;

namespace {

const mw::FixedPoint kDepth(10);
const std::uint32_t kMainText = mw::HashConst("Main");
const std::uint32_t kExitText = mw::HashConst("Exit");

} // namespace

GameExitPopUp::GameExitPopUp()
    : YesNoMenu(kBackground), m_pPromptSound(nullptr), m_TargetScene(0),
      m_pTextAnim(MakeAnimation(LoadArt(kTextData), "Text", kDepth)) {
    mwfw::Button* yes = m_pYesButton;
    mwfw::Button* no = m_pNoButton;
    // After the button itself, the first two links stay on the same button and the other four lead
    // to the opposite one; the next line mirrors this for no.
    AddButton(yes, yes, yes, no, no, no, no);
    AddButton(no, no, no, yes, yes, yes, yes);
}

// The prompt is allocated in ExitPrompt and owned here, so one still playing is stopped and
// deleted with the pop-up.
GameExitPopUp::~GameExitPopUp() { StopPrompt(); }

bool GameExitPopUp::IsSceneEnding() {
    if (const GameSceneManager* game = GameSceneManager::Get())
        if (game->IsSceneEnding()) return true;
    // From the scene's end until the next one plays, which covers the game's flag.
    const mwfw::SceneManager* manager = mwfw::SceneManager::sm_pInstance;
    return manager && manager->IsChangePending();
}

void GameExitPopUp::Open() {
    // A pop-up that chose during the last scene may act again once that change is over.
    if (!IsSceneEnding()) ClearLeaving();
    // This unlocks even while a scene is ending; ExitPrompt, called right after, locks the input
    // again through BeginLeaving in that case.
    UnlockInput();
    m_pYesButton->SetState(mwfw::Button::kActive);
    m_pNoButton->SetState(mwfw::Button::kActive);
    Menu::Open();
}

void GameExitPopUp::ExitPrompt(std::uint32_t nextScene) {
    if (IsSceneEnding()) {
        // The scene is being left already: no text, no prompt, and no choice until the
        // manager closes the pop-up as the next scene enters.
        BeginLeaving();
        return;
    }
    ClearLeaving();
    UnlockInput();
    m_TargetScene = nextScene;
    // The previous prompt must go before the pointer is overwritten below, or it would leak and
    // could keep talking.
    StopPrompt();
    // For a target other than the three tested below this stays null: the text keeps its last pose
    // and nothing is spoken, but the target is already stored.
    const char* prompt = nullptr;
    if (nextScene == SceneId::eMainMenu || nextScene == SceneId::eActivityPicker) {
        m_pTextAnim->Hold(kMainText);
        prompt = m_Dialogue.GetPrompt().c_str();
    } else if (nextScene == mwfw::SceneManager::kMainSceneId) {
        m_pTextAnim->Hold(kExitText);
        prompt = m_Dialogue.GetPrompt().c_str();
    }
    if (!prompt) return;
    // The pop-up keeps the sound after handing it to the sound manager; StopPrompt is what deletes
    // it.
    m_pPromptSound = new mw::StreamingSound(prompt, true);
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance)
        sounds->Play(m_pPromptSound, SoundCategory::eSystem, false);
}

bool GameExitPopUp::HandleInput() {
    // Leaving or resuming: every input stops here.
    if (IsInputLocked()) return true;
    // The d-pad and shoulders go on to the windows below; the menu key reaches Back.
    if (TakeAnswer(kMenuMoveKeys, mw::BUTTON_HINT, SoundCategory::eSystem) == ePassed) return false;
    return Menu::HandleInput();
}

void GameExitPopUp::Activate() {
    Menu::Activate();
    LockInput();
    StopPrompt();
    const int choice = GetSelectedId();
    if (choice == static_cast<int>(kYesId)) {
        // BeginLeaving fails when leaving has already begun, so the steps below are queued once
        // per scene.
        if (!BeginLeaving()) return;
        QueueLine(kSelectSound, SoundCategory::eSystem, true);
        if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance) {
            sounds->StopBackgroundMusic();
            // The loop stops each category value from eVoice to eEffect, both included, so it
            // depends on the order of the SoundCategory values.
            for (std::uint32_t category = SoundCategory::eVoice; category <= SoundCategory::eEffect; ++category)
                sounds->Stop(category);
        }
        if (m_TargetScene == mwfw::SceneManager::kMainSceneId) {
            if (mwfw::SceneManager* manager = mwfw::SceneManager::sm_pInstance)
                manager->m_TitleExitReason = mwfw::ExitReason::eExitConfirmed;
            // Leaving the title queues no scene end and no window close: after the select sound
            // the device takes over. The exit reason above is stored at once, before this step
            // runs.
            m_Sequencer.AppendItem(new mwfw::FunctionSeqItem(&GameExitPopUp_pf::PopApp));
            return;
        }
        // The scene end goes in ahead of the window close, and both come after the select sound,
        // which was queued as waiting.
        m_Sequencer.AppendItem(new DoneSceneSeqItem(mwfw::ExitReason::eExitConfirmed));
        QueueClose();
    } else if (choice == static_cast<int>(kNoId)) {
        // The back sound is queued as waiting, so the scene resumes only after it; Back queues the
        // same two steps without a sound.
        QueueLine(kBackSound, SoundCategory::eSystem, true);
        QueueResumeScene();
        QueueClose();
    }
}

void GameExitPopUp::Back() {
    LockInput();
    // The question is withdrawn: it is not left talking over the resumed scene.
    StopPrompt();
    QueueResumeScene();
    QueueClose();
}

// Can be called repeatedly: without a prompt it does nothing, and clearing the pointer keeps the
// next call from deleting the sound twice.
void GameExitPopUp::StopPrompt() {
    if (!m_pPromptSound) return;
    m_pPromptSound->Stop();
    delete m_pPromptSound;
    m_pPromptSound = nullptr;
}

void GameExitPopUp::QueueResumeScene() {
    if (mwfw::SceneManager* manager = mwfw::SceneManager::sm_pInstance)
        m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItem<&mwfw::SceneManager::ResumeScene>(manager));
}

void GameExitPopUp::QueueClose() {
    // The class has several bases, so the cast hands over the mw::Window part, the type the
    // template deduces its parameter from.
    if (mw::WindowManager* windows = mw::WindowManager::sm_pInstance)
        m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&mw::WindowManager::CloseWindow>(
            windows, static_cast<mw::Window*>(this)));
}

} // namespace game
