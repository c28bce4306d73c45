/*
 * Polls an object through a plain function pointer, with a flag that picks which answer means keep
 * waiting.
 */
#include "framework/sequencer/ClassCheckBoolFuncSeqItem.h"

namespace mwfw {

ClassCheckBoolFuncSeqItem::ClassCheckBoolFuncSeqItem(ClassReturnFuncThunk thunk, void* object, bool untilTrue,
                                                     std::uint32_t id)
    : SequencerItem(id), m_Thunk(thunk), m_pObject(object), m_bUntilTrue(untilTrue) {}

bool ClassCheckBoolFuncSeqItem::Update(std::uint32_t) {
    const bool answer = m_Thunk(m_pObject);
    // True keeps the step running: with untilTrue, an answer of false gives true.
    return m_bUntilTrue ? !answer : answer;
}

} // namespace mwfw
