/*
 * Starts a named sequence on the shared transition, then polls that transition until its animation
 * ends.
 */
#include "game/scenes/PlayTileAnimTransitionSeqItem.h"

#include "game/scenes/TileAnimScreenTransition.h"

namespace game {

PlayTileAnimTransitionSeqItem::PlayTileAnimTransitionSeqItem(const char* sequence, std::uint32_t id)
    : mwfw::SequencerItem(id), m_Sequence(sequence ? sequence : "") {}

void PlayTileAnimTransitionSeqItem::Initialize() {
    if (TileAnimScreenTransition* transition = TileAnimScreenTransition::sm_pInstance)
        transition->Play(m_Sequence.c_str());
}

bool PlayTileAnimTransitionSeqItem::Update(std::uint32_t) {
    // Looked up afresh on each call, so a transition gone midway ends the wait.
    const TileAnimScreenTransition* transition = TileAnimScreenTransition::sm_pInstance;
    return transition && !transition->IsAnimEnded();
}

} // namespace game
