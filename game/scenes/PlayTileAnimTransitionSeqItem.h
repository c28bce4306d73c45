#ifndef GAME_PLAYTILEANIMTRANSITIONSEQITEM_H
#define GAME_PLAYTILEANIMTRANSITIONSEQITEM_H

#include <cstdint>
#include <string>

#include "framework/sequencer/SequencerItem.h"

namespace game {

// Plays a sequence of the bubble transition ("FadeOut", "FadeIn") and runs until it has
// shown its last frame. Without the transition (or its art) it is done at once, so a
// scene change never waits on it.
class PlayTileAnimTransitionSeqItem : public mwfw::SequencerItem {
public:
    PlayTileAnimTransitionSeqItem(const char* sequence, std::uint32_t id = mwfw::kSeqIdUntagged);

    void Initialize() override;
    bool Update(std::uint32_t ms) override;

    const std::string& GetSequence() const { return m_Sequence; }

private:
    std::string m_Sequence;
};

} // namespace game

#endif
