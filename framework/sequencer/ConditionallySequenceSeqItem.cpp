/*
 * Picks a branch in Initialize, then forwards each Update to an inner sequencer and ends once that
 * is empty. Ownership moves with the choice, and m_bHandedOver tells the destructor whether the
 * two items are still its own to delete.
 */
#include "framework/sequencer/ConditionallySequenceSeqItem.h"

namespace mwfw {

ConditionallySequenceSeqItem::ConditionallySequenceSeqItem(const Predicate& predicate, SequencerItem* ifTrue,
                                                           SequencerItem* ifFalse, std::uint32_t id)
    : SequencerItem(id), m_Predicate(predicate), m_pIfTrue(ifTrue), m_pIfFalse(ifFalse), m_bHandedOver(false) {}

ConditionallySequenceSeqItem::~ConditionallySequenceSeqItem() {
    if (!m_bHandedOver) {
        delete m_pIfTrue;
        // One item may serve as both branches; the comparison keeps it from being deleted twice.
        if (m_pIfFalse != m_pIfTrue) delete m_pIfFalse;
    }
    // The inner sequencer, a member, then deletes (and terminates) what it still holds.
}

void ConditionallySequenceSeqItem::Initialize() {
    const bool outcome = m_Predicate();
    SequencerItem* chosen = outcome ? m_pIfTrue : m_pIfFalse;
    // Leaves the flag unset, so the destructor still deletes the item that was not chosen.
    if (!chosen) return;
    SequencerItem* other = outcome ? m_pIfFalse : m_pIfTrue;
    m_bHandedOver = true;
    m_Inner.AppendItem(chosen);
    if (other != chosen) delete other;
    m_pIfTrue = nullptr;
    m_pIfFalse = nullptr;
}

bool ConditionallySequenceSeqItem::Update(std::uint32_t ms) {
    m_Inner.Update(ms);
    // Asked after the inner update, so this step ends in the same update as the chosen item.
    return !m_Inner.IsEmpty();
}

} // namespace mwfw
