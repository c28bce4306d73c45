#ifndef GAME_WORLDAPPEARANCE_H
#define GAME_WORLDAPPEARANCE_H

#include <cstdint>

#include "game/world/WorldAgent.h"

namespace game {

class Talker;

// A one-shot appearance of the world (the pet popping up, a character swimming by):
// hidden and frozen on the first frame of its type's sequence until the world scene
// starts it, then that sequence once, after which it stays on its last frame. Its
// markers have Quon or Pirra say one of twelve lines; a marker that names none of them
// says the last.
class WorldAppearance : public WorldAgent {
public:
    static constexpr std::uint32_t kVoiceCount = 12;
    static const char* const kVoiceCodes[kVoiceCount];

    WorldAppearance(mw::ContextPool& pool, mw::TileAnimData* data, std::uint32_t poolHash);
    ~WorldAppearance() override;

    // Shown on the story's current level ("r" + 1 is the level, or "r" is -1).
    bool IsCurrent() const;
    // Shows the element and plays its sequence once on its own sequencer.
    void PlayAnim();

    // The code a marker value stands for.
    static const char* VoiceCodeFor(std::uint32_t soundHash);

    Talker* m_pQuonTalker;
    Talker* m_pPirraTalker;

protected:
    void OnType(std::uint32_t value) override;
    void OnSoundFXCallback(std::uint32_t soundHash) override;
    // The talker the line went to (null: heard as a plain clip).
    virtual void OnLineSpoken(Talker* talker);

private:
    bool m_bTalkersFetched;
};

} // namespace game

#endif
