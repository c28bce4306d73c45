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
// working; its PressedDpad falls back on this one for a press it does not use. A paused
// scene gets no StylusDown, so an activity that lets the pause button resume tests that
// button in its own HandleInput before calling the base.
//
// Every element lives in the world animation engine, with its data from the scene's
// cache; the hints and overlays start hidden, the buttons enabled.
class GameActivityScene : public mwfw::ActivityScene {
public:
    static constexpr const char* kDefaultClick = sounds::kDefaultClick;
    static constexpr const char* kPromptSound = sounds::kPrompt;
    static constexpr std::uint32_t kClickCategory = 8;
    static constexpr std::uint32_t kPromptCategory = 11;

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
    // The default click.
    void PressedA() override;
    void PressedB() override;
    void PressedLeftShoulder() override;
    void PressedRightShoulder() override;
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

    // A streamed sound of that name played at once as a copy the category owns.
    static void PlaySoundNow(const char* name, std::uint32_t category);
    // Whether the screen is 480 whole pixels wide.
    static bool IsWideScreen();

    mwfw::Sequencer& GetShellSequencer() { return m_Sequencer; }
    ActivityInvalidInputWindow& GetInvalidInputWindow() { return m_InvalidInputWindow; }

protected:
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
    // Hidden, held on the sequence's first frame, anchored at "Origin", in the world engine.
    mw::TileAnimation* NewHint(const char* name, const mw::Vector3& position, const char* sequence);
    mwfw::Button* NewButton(const char* name, const mw::Vector3& position);
    static bool IsExitPopUpOpen();
};

} // namespace game

#endif
