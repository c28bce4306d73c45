/*
 * Gives activities a common frame of buttons, hints, default clicks, pausing and the answer to
 * wrong input. The constructor builds the elements; on screens that are not wide the hint button,
 * pause button and pause overlay stay null, and later methods test for that. HandleInput takes
 * presses on the pause button itself and leaves other input to the base's dispatch. Wrong input
 * pauses the scene and opens the window, which calls back to be closed and so resumes the scene.
 * The shell's sequencer runs the training overlay, while prompts and queued input locks run on the
 * question manager's.
 */
#include "game/activities/GameActivityScene.h"

#include "engine/anim/AnimDataMap.h"
#include "engine/anim/Animation.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/core/HashString.h"
#include "engine/screen/WindowManager.h"
#include "engine/sound/StreamingSound.h"
#include "engine/screen/ScreenManager.h"
#include "framework/question/QuestionManager.h"
#include "framework/scene/SceneManager.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "framework/sequencer/PlayInCategory.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"

namespace game {

namespace {

const std::uint32_t kWideScreenWidth = 480;
const mw::FixedPoint kHintDepth = mw::FixedPoint(1);
const mw::FixedPoint kButtonDepth = mw::FixedPoint(1);

// The centre of the screen in whole pixels, at a depth.
mw::Vector3 ScreenCentre(mw::FixedPoint depth) {
    // Halving whole pixels drops the remainder: a size of 480 gives 240, and an odd 321 gives 160.
    const mw::Vector2 size = mwfw::ActivityScene::GetScreenSize();
    return mw::Vector3(mw::FixedPoint(size.x.ToInt() / 2), mw::FixedPoint(size.y.ToInt() / 2), depth);
}

// Takes the pointer by reference so that the caller's member ends up null. A button that was never
// made is null already, which delete accepts.
void DeleteButton(mwfw::Button*& button) {
    delete button;
    button = nullptr;
}

} // namespace

GameActivityScene::GameActivityScene(bool firstVisit)
    : mwfw::ActivityScene(firstVisit), m_pDPadHintAnim(nullptr), m_pStylusHintAnim(nullptr),
      m_pTrainingOverlay(nullptr), m_pPauseOverlay(nullptr), m_pBackButton(nullptr), m_pHintButton(nullptr),
      m_pPauseButton(nullptr), m_bDpadPromptPlayed(false), m_ActivityInput(ActivityInput::Plain()) {
    const bool wide = IsWideScreen();
    m_pDPadHintAnim = NewHint("DPad", ScreenCentre(kHintDepth), "Idle");
    m_pStylusHintAnim = NewHint(wide ? "Stylus_Tabr" : "Stylus", ScreenCentre(kHintDepth), "Show");
    // The window keeps these two pointers, so it is bound only once both hints exist.
    m_InvalidInputWindow.Bind(m_pDPadHintAnim, m_pStylusHintAnim, this);
    m_pTrainingOverlay = NewHint("TrainingOverlay", ScreenCentre(mw::FixedPoint()), "Idle");
    m_pBackButton = NewButton("BackButton", mw::Vector3(mw::FixedPoint(), mw::FixedPoint(), kButtonDepth));
    // The four pointers to wide-screen elements and the back button were set to null or built
    // above, so leaving here keeps the object complete.
    if (!wide) return;
    // The x position is the full screen width, 480 here, which puts the button's origin on the
    // right edge.
    m_pHintButton = NewButton("HintButton", mw::Vector3(mw::FixedPoint(GetScreenSize().x), mw::FixedPoint(), kButtonDepth));
    m_pPauseButton = NewButton("PauseButton", mw::Vector3());
    m_pPauseOverlay = NewAnimation("PauseOverlay", mw::Vector3(), false);
    m_pPauseOverlay->SetVisible(false);
    m_pPauseOverlay->Hold(mw::HashConst("Idle"));
}

GameActivityScene::~GameActivityScene() {
    // An open window would stay in the window manager, and its steps point at the hints.
    if (m_InvalidInputWindow.GetWindowState() != mw::Window::eClosed) {
        if (mw::WindowManager* windows = mw::WindowManager::sm_pInstance) windows->CloseWindow(&m_InvalidInputWindow);
        else m_InvalidInputWindow.Close();
    }
    // The queued steps point at the training overlay, so they are dropped before it is deleted.
    m_Sequencer.Empty();
    // The hints go only after the window has closed, because its Close hides them through its own
    // pointers. The window's destructor runs after this body, when those pointers are stale, so it
    // must not use the hints.
    DeleteAnimation(m_pDPadHintAnim);
    DeleteAnimation(m_pStylusHintAnim);
    DeleteAnimation(m_pTrainingOverlay);
    DeleteButton(m_pBackButton);
    DeleteButton(m_pHintButton);
    DeleteAnimation(m_pPauseOverlay);
    DeleteButton(m_pPauseButton);
}

mw::TileAnimation* GameActivityScene::NewHint(const char* name, const mw::Vector3& position, const char* sequence) {
    mw::TileAnimation* animation = NewAnimation(name, position);
    animation->SetVisible(false);
    animation->Hold(mw::HashString(sequence));
    return animation;
}

mwfw::Button* GameActivityScene::NewButton(const char* name, const mw::Vector3& position) {
    mwfw::Button* button = new mwfw::Button(m_AnimDataMap.GetAnimData(name), m_AnimationEngine, position);
    button->Enable();
    return button;
}

// The width must match exactly: a screen 512 pixels wide is not wide in this sense and gets no
// hint or pause button.
bool GameActivityScene::IsWideScreen() { return GetScreenSize().x == mw::FixedPoint(kWideScreenWidth); }

bool GameActivityScene::IsExitPopUpOpen() {
    const GameSceneManager* scenes = GameSceneManager::Get();
    return scenes && scenes->IsExitPopUpOpen();
}

void GameActivityScene::PlaySoundNow(const char* name, std::uint32_t category) {
    mw::StreamingSound sound(name, true);
    mwfw::PlayInCategory(sound, category, true, "GameActivityScene");
}

// --- Scene operations --------------------------------------------------------------------------

void GameActivityScene::Update(std::uint32_t ms) {
    mwfw::ActivityScene::Update(ms);
    m_Sequencer.Update(ms);
}

void GameActivityScene::Enter() { mwfw::ActivityScene::Enter(); }
void GameActivityScene::Leave() { mwfw::ActivityScene::Leave(); }

void GameActivityScene::Pause() {
    // The overlay is shown before the engine update below, which is what puts it on screen. While
    // the exit pop-up is open, the scene pauses without overlay or sound.
    if (m_pPauseOverlay && !IsExitPopUpOpen()) {
        m_pPauseOverlay->SetVisible(true);
        PlaySoundNow(kPromptSound, SoundCategory::eSystem);
    }
    // The overlay shows at once, though nothing else moves while paused.
    m_AnimationEngine.Update(0);
    mwfw::ActivityScene::Pause();
    // Closes the window directly and not through CloseActivityInvalidInputWindow, which would call
    // Resume and undo this pause.
    if (m_InvalidInputWindow.GetWindowState() != mw::Window::eClosed) {
        if (mw::WindowManager* windows = mw::WindowManager::sm_pInstance) windows->CloseWindow(&m_InvalidInputWindow);
    }
}

void GameActivityScene::Resume() {
    if (m_pPauseOverlay && m_pPauseOverlay->GetVisible()) {
        m_pPauseOverlay->SetVisible(false);
        if (!IsExitPopUpOpen()) PlaySoundNow(kPromptSound, SoundCategory::eSystem);
    }
    // A tap that opened the exit prompt left this button on "Trigger", and its release may not
    // have reached StylusUp.
    if (m_pBackButton) m_pBackButton->SetState(mwfw::Button::kActive);
    mwfw::ActivityScene::Resume();
}

// --- Input -------------------------------------------------------------------------------------

bool GameActivityScene::HandleInput(mwfw::ActivityView& view) {
    if (!m_pPauseButton) return mwfw::ActivityScene::HandleInput(view);
    const mw::Screen* screen = mw::ScreenManager::Get();
    if (screen && !screen->GetTouchList().empty()) {
        const mw::Screen::MultiTouchState& touch = screen->GetTouchList().front();
        if (touch.m_bPressed) {
            const mw::Screen* viewScreen = view.GetScreen();
            // The position comes from the view's own screen when that has a touch, and otherwise
            // from the screen manager's. Whether the touch is a press is decided by the latter
            // alone.
            const mw::Vector2 at = viewScreen && !viewScreen->GetTouchList().empty()
                                       ? viewScreen->GetTouchList().front().m_DownPosition
                                       : touch.m_DownPosition;
            if (m_pPauseButton->HitTest(at, true, true)) {
                ResetIdleTimer();
                m_pPauseButton->SetState(mwfw::Button::kTrigger);
                if (mwfw::SceneManager* manager = mwfw::SceneManager::sm_pInstance) {
                    // Paused by something else (the overlay hidden): the tap only shows.
                    if (!IsPaused()) manager->PauseScene();
                    else if (m_pPauseOverlay && m_pPauseOverlay->GetVisible()) manager->ResumeScene();
                }
                // The press must stop here. StylusDown also answers the pause button, so passing
                // it on could pause the scene and then, with the overlay now showing, resume it at
                // once.
                return true;
            }
        }
        // A locked scene gets no StylusUp, so the buttons come back here.
        if (touch.m_bReleased) SetReleasedButtonsActive();
    }
    return mwfw::ActivityScene::HandleInput(view);
}

// Called from HandleInput after its test for the pause button, so that pointer is used unchecked
// here. The back button is left alone; StylusUp and Resume reset it.
void GameActivityScene::SetReleasedButtonsActive() {
    switch (m_ActivityInput.release) {
    case ActivityInput::eHintThenPause:
        if (m_pHintButton) m_pHintButton->SetState(mwfw::Button::kActive);
        m_pPauseButton->SetState(mwfw::Button::kActive);
        break;
    case ActivityInput::ePauseOnly:
        m_pPauseButton->SetState(mwfw::Button::kActive);
        break;
    case ActivityInput::ePauseThenHint:
        m_pPauseButton->SetState(mwfw::Button::kActive);
        if (m_pHintButton) m_pHintButton->SetState(mwfw::Button::kActive);
        break;
    }
}

// Logs and returns null when there is no question manager, so callers must test the result before
// queuing.
mwfw::QuestionManager* GameActivityScene::QuestionManagerFor(const char* caller) {
    mwfw::QuestionManager* questions = GetQuestionManager();
    if (!questions) mw::AutomationPrintf("GameActivityScene::%s: the scene has no question manager\n", caller);
    return questions;
}

// The lock takes effect when the sequencer reaches this step, after whatever was queued before it,
// and not at the time of the call.
void GameActivityScene::SeqLockInput() {
    if (mwfw::QuestionManager* questions = QuestionManagerFor("SeqLockInput"))
        questions->SeqFunction(mwfw::NewClassFuncSeqItem<&mwfw::ActivityScene::LockInput>(this));
}

void GameActivityScene::SeqUnlockInput() {
    if (mwfw::QuestionManager* questions = QuestionManagerFor("SeqUnlockInput"))
        questions->SeqFunction(mwfw::NewClassFuncSeqItem<&mwfw::ActivityScene::UnlockInput>(this));
}

void GameActivityScene::PressedA() {
    if (!m_ActivityInput.silentA) PlaySoundNow(kDefaultClick, SoundCategory::eClick);
}
void GameActivityScene::PressedB() {}
void GameActivityScene::PressedLeftShoulder() { PlaySoundNow(kDefaultClick, SoundCategory::eClick); }
void GameActivityScene::PressedRightShoulder() { PlaySoundNow(kDefaultClick, SoundCategory::eClick); }
// With the prompt on and nothing queued, press 1 prompts and sets the flag, press 2 clicks and
// clears it, and press 3 can prompt again. A press while the prompt still runs also clears the
// flag, so the first press after it ends prompts anew.
void GameActivityScene::PressedDpad(bool, bool, bool, bool) {
    if (!m_ActivityInput.dpadPrompt) {
        PlaySoundNow(kDefaultClick, SoundCategory::eClick);
        return;
    }
    ResetIdleTimer();
    mwfw::QuestionManager* questions = QuestionManagerFor("PressedDpad");
    // Once prompted, or while something is said or shown, a press only clicks.
    if (m_bDpadPromptPlayed || !questions || !questions->GetSequencer().IsEmpty()) {
        m_bDpadPromptPlayed = false;
        PlaySoundNow(kDefaultClick, SoundCategory::eClick);
        return;
    }
    // Locks at once, but only after the returns above, so a lock is not taken without its unlock
    // being queued. The steps then run in order: the voice, hiding the hint, and unlocking.
    if (m_ActivityInput.dpadPromptLocks) LockInput();
    m_bDpadPromptPlayed = true;
    m_pStylusHintAnim->SetVisible(true);
    questions->SeqStreamingSound(kStylusPrompt, false, SoundCategory::eVoice, 100, 0);
    // The hint was shown directly, but hiding it has to wait for the voice, so it is queued behind
    // it. The cast gives the template the class that SetVisible is named from.
    questions->SeqSequenceItem(
        mwfw::NewClassFuncSeqItemWithParam<&mw::Animation::SetVisible>(static_cast<mw::Animation*>(m_pStylusHintAnim), false));
    if (m_ActivityInput.dpadPromptLocks) SeqUnlockInput();
}
void GameActivityScene::HeldDpad(bool, bool, bool, bool) {}
void GameActivityScene::StylusHeld(const mw::Vector2&) {}
void GameActivityScene::PressedHint() { PlaySoundNow(kDefaultClick, SoundCategory::eClick); }
void GameActivityScene::PressedPause() {}
void GameActivityScene::PressedMenu() {}

// The first button hit wins, in the order back, hint, pause. An override cannot tell from the call
// whether a button took the point, as nothing is returned.
void GameActivityScene::StylusDown(const mw::Vector2& point) {
    if (m_pBackButton && m_pBackButton->HitTest(point, true, true)) {
        PlaySoundNow(kPromptSound, SoundCategory::eSystem);
        m_pBackButton->SetState(mwfw::Button::kTrigger);
        if (GameSceneManager* scenes = GameSceneManager::Get()) scenes->ExitPrompt();
        else mw::AutomationPrintf("GameActivityScene::StylusDown: no game scene manager for the exit prompt\n");
        return;
    }
    // Without a hint button the screen is not wide, so there is no pause button to test either.
    if (!m_pHintButton) return;
    if (m_pHintButton->HitTest(point, true, true)) {
        m_pHintButton->SetState(mwfw::Button::kTrigger);
        PressedHint();
        return;
    }
    // HandleInput normally takes a pause-button press before dispatch; this answers a point that
    // arrives here by another way. If the scene is paused with the overlay hidden, the button only
    // changes its look.
    if (!m_pPauseButton || !m_pPauseButton->HitTest(point, true, true)) return;
    m_pPauseButton->SetState(mwfw::Button::kTrigger);
    mwfw::SceneManager* manager = mwfw::SceneManager::sm_pInstance;
    if (!manager) return;
    if (!IsPaused()) manager->PauseScene();
    else if (m_pPauseOverlay && m_pPauseOverlay->GetVisible()) manager->ResumeScene();
}

GameActivityScene::eButtonTap GameActivityScene::TapBackOrHint(const mw::Vector2& point, bool backOpen) {
    if (m_pBackButton && m_pBackButton->HitTest(point, true, true)) {
        // A hit on a closed back button still ends the search, so the hint button is not tried,
        // and the caller gets eTapBack with no sound, change of look or exit prompt.
        if (!backOpen) return eTapBack;
        PlaySoundNow(sounds::kBack, SoundCategory::eStylus);
        m_pBackButton->SetState(mwfw::Button::kTrigger);
        if (GameSceneManager* scenes = GameSceneManager::Get()) scenes->ExitPrompt();
        else mw::AutomationPrintf("GameActivityScene::TapBackOrHint: no game scene manager for the exit prompt\n");
        return eTapBack;
    }
    if (m_pHintButton && m_pHintButton->HitTest(point, true, true)) {
        m_pHintButton->SetState(mwfw::Button::kTrigger);
        PressedHint();
        return eTapHint;
    }
    return eTapNone;
}

void GameActivityScene::StylusUp(const mw::Vector2&) {
    if (m_pHintButton) m_pHintButton->SetState(mwfw::Button::kActive);
    if (m_pPauseButton) m_pPauseButton->SetState(mwfw::Button::kActive);
    if (m_pBackButton) m_pBackButton->SetState(mwfw::Button::kActive);
}

// --- Hints and the invalid-input window ----------------------------------------------------------

void GameActivityScene::DPadIsInvalid() {
    // Pause comes first because it closes a window that is still open, and closing empties the
    // message's steps. The window is opened even when this call stays silent; it then finds no
    // steps and asks to be closed, which resumes the scene.
    Pause();
    m_InvalidInputWindow.DPadIsInvalid();
    if (mw::WindowManager* windows = mw::WindowManager::sm_pInstance) windows->OpenWindow(&m_InvalidInputWindow, false);
}

void GameActivityScene::StylusIsInvalid() {
    Pause();
    m_InvalidInputWindow.StylusIsInvalid();
    if (mw::WindowManager* windows = mw::WindowManager::sm_pInstance) windows->OpenWindow(&m_InvalidInputWindow, false);
}

void GameActivityScene::CloseActivityInvalidInputWindow() {
    // Without this test, a call with no window open would resume a scene that was paused for
    // another reason.
    if (m_InvalidInputWindow.GetWindowState() == mw::Window::eClosed) return;
    if (mw::WindowManager* windows = mw::WindowManager::sm_pInstance) windows->CloseWindow(&m_InvalidInputWindow);
    else m_InvalidInputWindow.Close();
    // Resume follows the close because it may play the prompt sound in eSystem, one of the
    // categories the window holds paused while open.
    Resume();
}

void GameActivityScene::ShowTrainingOverlay(bool show) {
    if (!m_pTrainingOverlay) return;
    m_pTrainingOverlay->SetVisible(show);
    // Hiding leaves queued steps in place. They only play sequences and do not make the overlay
    // visible again.
    if (!show) return;
    // Drops the steps of an earlier call, so showing the overlay again starts a new flash and does
    // not queue a second one behind the first.
    m_Sequencer.Empty();
    m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pTrainingOverlay, mw::HashConst("Flash"), 0, false));
    m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pTrainingOverlay, mw::HashConst("Idle"), 0, false));
}

} // namespace game
