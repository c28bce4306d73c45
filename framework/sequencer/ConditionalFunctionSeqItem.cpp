/*
 * Branches between two bound actions in Initialize, so the predicate is asked at the start and not
 * polled.
 */
#include "framework/sequencer/ConditionalFunctionSeqItem.h"

namespace mwfw {

ConditionalFunctionSeqItem::ConditionalFunctionSeqItem(const Predicate& predicate, const Action& ifTrue,
                                                       const Action& ifFalse, std::uint32_t id)
    : SequencerItem(id), m_Predicate(predicate), m_IfTrue(ifTrue), m_IfFalse(ifFalse) {}

void ConditionalFunctionSeqItem::Initialize() {
    // Calling an empty boost::function throws, so the predicate and the chosen action must be set.
    if (m_Predicate()) m_IfTrue();
    else m_IfFalse();
}

} // namespace mwfw
