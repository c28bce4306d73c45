/*
 * Makes one call through a function pointer; Update's false then tells the sequencer to drop the
 * step.
 */
#include "framework/sequencer/ClassFuncSeqItem.h"

namespace mwfw {

ClassFuncSeqItem::ClassFuncSeqItem(ClassFuncThunk thunk, void* object, std::uint32_t id)
    : SequencerItem(id), m_Thunk(thunk), m_pObject(object) {}

bool ClassFuncSeqItem::Update(std::uint32_t) {
    m_Thunk(m_pObject);
    return false;
}

} // namespace mwfw
