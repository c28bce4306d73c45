/*
 * Waits by polling: the negated answer is Update's keep-running result, so a true predicate ends
 * the step.
 */
#include "framework/sequencer/CheckBoolFunctionSeqItem.h"

namespace mwfw {

CheckBoolFunctionSeqItem::CheckBoolFunctionSeqItem(const Predicate& predicate, std::uint32_t id)
    : SequencerItem(id), m_Predicate(predicate) {}

bool CheckBoolFunctionSeqItem::Update(std::uint32_t) { return !m_Predicate(); }

} // namespace mwfw
