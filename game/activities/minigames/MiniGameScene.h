#ifndef GAME_MINIGAMESCENE_H
#define GAME_MINIGAMESCENE_H

#include <cstddef>
#include <cstdint>

#include "engine/math/FixedPoint.h"
#include "game/activities/GameActivityScene.h"
#include "game/sound/SoundCategory.h"

namespace mw {
class TileAnimation;
}

namespace game {

// What the shell game and fossil pairs share on top of the activity shell; each game
// gives its own lines and says whether the exit still opens.
//
// - A tap on nothing (TappedNothing): the back or hint button; else the first one of the
//   scene speaks the game's miss prompt, every later one plays the dead click at once.
// - A release sets the hint button back to "Active"; B opens the exit prompt while the
//   exit is open (IsExitOpen).
// - The idle prompt: the idle time (held at the timeout) reaching the timeout restarts it,
//   cuts the queued steps of the cut id and queues the game's idle prompt with that id.
// - A hint press restarts the idle time, clicks, counts and cuts; the first press of a
//   round repeats the idle prompt, later ones are the game's to answer.
// - The pet's sound markers, and the queued lines and animations all of this uses.
//
// Every step goes on the sequencer of the game's question manager (GetQuestionManager).
class MiniGameScene : public GameActivityScene {
public:
    // Steps that a tap, hint or idle prompt cuts carry this id.
    static constexpr std::uint32_t kCutItemId = 123;
    static constexpr int kIdleTimeoutMs = 30000;

    void StylusUp(const mw::Vector2& point) override;
    void PressedB() override;

    std::uint32_t GetHintCount() const { return m_HintCount; }

protected:
    MiniGameScene(bool firstVisit, const char* idlePrompt, const char* missPrompt, int idleStartMs);

    // Whether the back button and B still open the exit prompt.
    virtual bool IsExitOpen() const { return true; }

    void TappedNothing(const mw::Vector2& point);
    void AddIdleTime(std::uint32_t ms);
    // True for a press after the round's first, which the game answers with its highlight.
    bool BeginHint();
    // The pet's pending marker on its "SoundFX" series is cleared, and played (as an effect,
    // volume 100) when it names one of the sounds; nothing without a pet.
    static void PlayPetSound(mw::TileAnimation* pet, const char* const* sounds, std::size_t count);
    template <std::size_t N>
    static void PlayPetSound(mw::TileAnimation* pet, const char* const (&sounds)[N]) {
        PlayPetSound(pet, sounds, N);
    }

    // A voice line at the activity's priority, waited for unless noWait.
    void QueueLine(const char* name, std::uint32_t category = SoundCategory::eVoice, std::uint32_t id = 0,
                   bool noWait = false);
    void QueueAnim(mw::TileAnimation* animation, const char* sequence, bool noWait, std::uint32_t id = 0);
    // One of the lines, drawn from the one random source.
    static const char* DrawLine(const char* const* lines, std::uint32_t count);
    template <std::size_t N>
    static const char* DrawLine(const char* const (&lines)[N]) {
        return DrawLine(lines, static_cast<std::uint32_t>(N));
    }

    std::uint32_t m_HintCount;
    mw::FixedPoint m_IdleTimer;
    mw::FixedPoint m_IdleTimeout;

private:
    const char* m_IdlePrompt;
    const char* m_MissPrompt;
    bool m_bMissPromptGiven;
};

} // namespace game

#endif
