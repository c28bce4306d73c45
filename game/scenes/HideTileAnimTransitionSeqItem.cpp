/*
 * A sequencer step that hides the shared bubble transition as it starts, and does nothing when
 * there is no transition.
 */
#include "game/scenes/HideTileAnimTransitionSeqItem.h"

#include "game/scenes/TileAnimScreenTransition.h"

namespace game {

HideTileAnimTransitionSeqItem::HideTileAnimTransitionSeqItem(std::uint32_t id) : mwfw::SequencerItem(id) {}

void HideTileAnimTransitionSeqItem::Initialize() {
    if (TileAnimScreenTransition* transition = TileAnimScreenTransition::sm_pInstance) transition->Hide();
}

} // namespace game
