#ifndef GAME_GAMEACTIVITYSCENE_H
#define GAME_GAMEACTIVITYSCENE_H

#include <cstdint>

#include "framework/question/ActivityScene.h"
#include "framework/sequencer/Sequencer.h"
#include "framework/ui/Button.h"
#include "game/activities/ActivityInvalidInputWindow.h"
#include "game/scenes/DeviceSounds.h"

namespace mw {
class TileAnimation;
}

namespace game {

// The shell that every learning activity and story scene of the game shares, around the
// framework's activity scene: the back button (top-left; it opens the exit prompt), and
// on 480-pixel-wide screens a hint button (top-right), a pause button and a pause
// overlay; the d-pad and stylus hints with the window that tells the child to use the
// other input; a training overlay; a sequencer of its own; the default click for
// buttons an activity does not use; and the game's pause and resume with their sounds.
//
// Activities override the input operations. An activity's StylusDown calls this one
// first (or when the touch meant nothing to it), so that the shell's buttons keep
// working. HandleInput tests the pause button before the framework's dispatch, so that
// it pauses and resumes even while the scene is paused or its input locked.
//
// A learning activity says once, in its constructor, how the shell answers the rest
// (SetActivityInput): which buttons a release sets back to "Active" while input is
// locked, whether the A button clicks, and whether the first d-pad press with nothing
// queued plays the spoken stylus prompt on the question manager's sequencer (and whether
// input stays locked while it plays). Scenes that set nothing click on the d-pad.
//
// Every element lives in the world animation engine, with its data from the scene's
// cache; the hints and overlays start hidden, the buttons enabled.
class GameActivityScene : public mwfw::ActivityScene {
public:
    struct ActivityInput {
        // The buttons a release (not on the pause button) sets to "Active" before dispatch.
        enum eRelease { eHintThenPause, ePauseOnly, ePauseThenHint };
        eRelease release;
        bool dpadPrompt;      // the first d-pad press with nothing queued speaks the prompt
        bool dpadPromptLocks; // input is locked until the prompt has been said
        bool silentA;

        static ActivityInput Plain() { return {eHintThenPause, false, false, false}; }
        // The three searches.
        static ActivityInput SearchAndFind() { return {eHintThenPause, true, false, false}; }
        // Fill in the blank, yes or no, match one of three.
        static ActivityInput Quiz() { return {ePauseOnly, true, true, true}; }
        // Put in order.
        static ActivityInput Order() { return {ePauseOnly, true, false, true}; }
        // Sort into bins.
        static ActivityInput Sort() { return {ePauseThenHint, true, true, false}; }
    };

    static constexpr const char* kStylusPrompt = "PKNA0202";
    static constexpr const char* kDefaultClick = sounds::kDefaultClick;
    static constexpr const char* kPromptSound = sounds::kPrompt;

    explicit GameActivityScene(bool firstVisit);
    // Closes the invalid-input window if it is open, empties the sequencers, then deletes
    // the shell's elements.
    ~GameActivityScene() override;

    // The base, then the shell's sequencer.
    void Update(std::uint32_t ms) override;
    void Enter() override;
    void Leave() override;
    // Shows the pause overlay with the prompt sound (480 wide, unless the exit pop-up is
    // open), then pauses; an open invalid-input window closes.
    void Pause() override;
    // Hides a shown pause overlay (with the prompt sound unless the exit pop-up is open),
    // sets the back button "Active", then resumes.
    void Resume() override;
    // The pause button, hit at the touch's press position, pauses or (while the pause
    // overlay shows) resumes, and takes the frame; a release elsewhere sets the buttons
    // the activity names "Active"; then the framework's dispatch.
    bool HandleInput(mwfw::ActivityView& view) override;
    // The default click, unless the activity keeps the A button silent.
    void PressedA() override;
    void PressedB() override;
    void PressedLeftShoulder() override;
    void PressedRightShoulder() override;
    // With the prompt on: the first press while the question manager's sequencer is empty
    // shows the stylus hint and queues "PKNA0202" (locking input until it ends when the
    // activity asks), then hides the hint; the next press only clicks and clears the
    // flag. Otherwise the default click.
    void PressedDpad(bool left, bool right, bool up, bool down) override;
    void HeldDpad(bool left, bool right, bool up, bool down) override;
    // The shell's buttons: back (prompt sound, "Trigger", exit prompt), then on 480-wide
    // screens hint ("Trigger", PressedHint) and pause ("Trigger", the scene manager's
    // PauseScene, or ResumeScene while the pause overlay shows).
    void StylusDown(const mw::Vector2& point) override;
    // Every shell button back to "Active".
    void StylusUp(const mw::Vector2& point) override;
    void StylusHeld(const mw::Vector2& point) override;
    void PressedHint() override;
    void PressedPause() override;
    void PressedMenu() override;

    // Pauses the scene and opens the invalid-input window with the stylus message.
    virtual void StylusIsInvalid();
    // Pauses the scene and opens the invalid-input window with the d-pad message.
    virtual void DPadIsInvalid();
    // Shows (flashing once, then idle) or hides the training overlay.
    virtual void ShowTrainingOverlay(bool show);

    // Closes the invalid-input window and resumes the scene; nothing when it is closed.
    void CloseActivityInvalidInputWindow();

    // A tap on the back or hint button as the mini games answer it: the back button (when
    // backOpen) plays the back sound in category 12, shows "Trigger" and opens the exit
    // prompt; the hint button shows "Trigger" and runs PressedHint. Which one was hit
    // (a closed back button is reported and does nothing).
    enum eButtonTap { eTapNone, eTapBack, eTapHint };
    eButtonTap TapBackOrHint(const mw::Vector2& point, bool backOpen);

    // Queue the scene's LockInput (UnlockInput) on the question manager's sequencer.
    void SeqLockInput();
    void SeqUnlockInput();
    const ActivityInput& GetActivityInput() const { return m_ActivityInput; }

    // A streamed sound of that name played at once as a copy the category owns.
    static void PlaySoundNow(const char* name, std::uint32_t category);
    // Whether the screen is 480 whole pixels wide.
    static bool IsWideScreen();

    mwfw::Sequencer& GetShellSequencer() { return m_Sequencer; }
    ActivityInvalidInputWindow& GetInvalidInputWindow() { return m_InvalidInputWindow; }

protected:
    void SetActivityInput(const ActivityInput& input) { m_ActivityInput = input; }
    // Put in order restarts its idle count on a pause-button hit and a d-pad press.
    virtual void ResetIdleTimer() {}

    mw::TileAnimation* m_pDPadHintAnim;
    mw::TileAnimation* m_pStylusHintAnim;
    mw::TileAnimation* m_pTrainingOverlay;
    mwfw::Sequencer m_Sequencer;
    // Wide screens only; null otherwise.
    mw::TileAnimation* m_pPauseOverlay;
    mwfw::Button* m_pBackButton;
    // Wide screens only; null otherwise.
    mwfw::Button* m_pHintButton;
    mwfw::Button* m_pPauseButton;
    // Activities remember here that they have answered a d-pad press with the stylus
    // hint; the shell only clears it.
    bool m_bDpadPromptPlayed;
    ActivityInvalidInputWindow m_InvalidInputWindow;

private:
    // The question manager's sequencer, or null (with a debug line naming the caller).
    mwfw::QuestionManager* QuestionManagerFor(const char* caller);
    void SetReleasedButtonsActive();

    ActivityInput m_ActivityInput;
    // Hidden, held on the sequence's first frame, anchored at "Origin", in the world engine.
    mw::TileAnimation* NewHint(const char* name, const mw::Vector3& position, const char* sequence);
    mwfw::Button* NewButton(const char* name, const mw::Vector3& position);
    static bool IsExitPopUpOpen();
};

} // namespace game

#endif
