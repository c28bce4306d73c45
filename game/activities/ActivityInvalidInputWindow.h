#ifndef GAME_ACTIVITYINVALIDINPUTWINDOW_H
#define GAME_ACTIVITYINVALIDINPUTWINDOW_H

#include <cstdint>

#include "engine/screen/Window.h"
#include "engine/sound/StreamingSound.h"
#include "framework/sequencer/Sequencer.h"

namespace mw {
class TileAnimation;
}

namespace game {

class GameActivityScene;

// The message that tells the child to use the other input: the d-pad pressed where the
// stylus is wanted speaks "SLNA0004" while the stylus hint blinks; the stylus used where
// the d-pad is wanted speaks "SLNA0003" while the d-pad hint blinks. Only every second
// call speaks (the first call of a scene does not). While the window is open the music
// and the sound categories other than 8 (the voice's) are paused; in the first input
// pass after the message has ended the window asks its scene to close it and resume.
//
// Each activity scene owns one, bound to the scene's two hint animations, and opens it
// through DPadIsInvalid or StylusIsInvalid of the scene.
class ActivityInvalidInputWindow : public mw::Window {
    MW_DECLARE_RTTI
public:
    static constexpr const char* kDPadVoice = "SLNA0004";
    static constexpr const char* kStylusVoice = "SLNA0003";

    ActivityInvalidInputWindow();
    // The sounds, then the sequencer, then the window part.
    ~ActivityInvalidInputWindow() override;

    // None of the three is owned.
    void Bind(mw::TileAnimation* dpadHint, mw::TileAnimation* stylusHint, GameActivityScene* scene);

    // Advances the message.
    void Update(std::uint32_t ms) override;
    // The hints are the scene's and are drawn with it.
    void Draw() override;
    // Pauses the music and the categories 1 to 11 but 8.
    void Open() override;
    // Ends the message (steps, voices, hints) and resumes what Open paused.
    void Close() override;
    // False while the message runs (nothing consumed); once it has ended, the scene
    // closes this window and resumes, and the input is consumed.
    bool HandleInput() override;
    // The stylus was used where the d-pad is wanted.
    virtual void StylusIsInvalid();
    // The d-pad was used where the stylus is wanted.
    virtual void DPadIsInvalid();

    const mwfw::Sequencer& GetSequencer() const { return m_Sequencer; }

private:
    // Dead click, both hints hidden, then the voice beside the blinking hint.
    void QueueMessage(mw::StreamingSound& voice, const char* line, mw::TileAnimation* hint, std::uint32_t on,
                      std::uint32_t off);
    void HideHints();
    // Categories 1 to 11 but 8, in rising order.
    static void ForEachPausedCategory(void (*action)(std::uint32_t category));

    GameActivityScene* m_pScene;
    mw::TileAnimation* m_pDPadHint;
    mw::TileAnimation* m_pStylusHint;
    mwfw::Sequencer m_Sequencer;
    mw::StreamingSound m_DPadVoice;
    mw::StreamingSound m_StylusVoice;
    bool m_bDPadToggle;
    bool m_bStylusToggle;
};

} // namespace game

#endif
