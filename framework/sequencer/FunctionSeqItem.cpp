/*
 * Runs its bound action from Initialize, when the sequencer starts the step.
 */
#include "framework/sequencer/FunctionSeqItem.h"

namespace mwfw {

FunctionSeqItem::FunctionSeqItem(const Action& action, std::uint32_t id) : SequencerItem(id), m_Action(action) {}

void FunctionSeqItem::Initialize() { m_Action(); }

} // namespace mwfw
