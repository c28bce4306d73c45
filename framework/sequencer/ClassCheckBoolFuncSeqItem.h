#ifndef MWFW_CLASSCHECKBOOLFUNCSEQITEM_H
#define MWFW_CLASSCHECKBOOLFUNCSEQITEM_H

#include <cstdint>

#include "framework/sequencer/ClassFunc.h"
#include "framework/sequencer/SequencerItem.h"

namespace mwfw {

// Asks thunk(object) on every update. With untilTrue it waits until the answer is true
// (the scene manager retries creating a scene this way); without, it waits while the
// answer is true (waiting out a fade).
class ClassCheckBoolFuncSeqItem : public SequencerItem {
public:
    ClassCheckBoolFuncSeqItem(ClassReturnFuncThunk thunk, void* object, bool untilTrue,
                              std::uint32_t id = kSeqIdUntagged);

    bool Update(std::uint32_t ms) override;

private:
    ClassReturnFuncThunk m_Thunk;
    void* m_pObject;
    bool m_bUntilTrue;
};

// Asks object->F(): NewClassCheckBoolFuncSeqItem<&SceneManager::CreateCurrScene>(manager, true).
template <auto F>
ClassCheckBoolFuncSeqItem* NewClassCheckBoolFuncSeqItem(typename MemberFunctionTraits<decltype(F)>::Class* object,
                                                        bool untilTrue, std::uint32_t id = kSeqIdUntagged) {
    typedef typename MemberFunctionTraits<decltype(F)>::Class C;
    return new ClassCheckBoolFuncSeqItem(&ClassReturnFunc<C, F>, static_cast<void*>(object),
                                         untilTrue, id);
}

} // namespace mwfw

#endif
