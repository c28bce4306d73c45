#ifndef MWFW_CLASSFUNCSEQITEM_H
#define MWFW_CLASSFUNCSEQITEM_H

#include <cstdint>

#include "framework/sequencer/ClassFunc.h"
#include "framework/sequencer/SequencerItem.h"

namespace mwfw {

// Calls thunk(object) once, in the update it starts in; done at once.
class ClassFuncSeqItem : public SequencerItem {
public:
    ClassFuncSeqItem(ClassFuncThunk thunk, void* object, std::uint32_t id = kSeqIdUntagged);

    bool Update(std::uint32_t ms) override;

private:
    ClassFuncThunk m_Thunk;
    void* m_pObject;
};

// new ClassFuncSeqItem calling object->F(): NewClassFuncSeqItem<&Scene::Leave>(scene).
template <auto F>
ClassFuncSeqItem* NewClassFuncSeqItem(typename MemberFunctionTraits<decltype(F)>::Class* object,
                                      std::uint32_t id = kSeqIdUntagged) {
    typedef typename MemberFunctionTraits<decltype(F)>::Class C;
    return new ClassFuncSeqItem(&ClassFunc<C, F>, static_cast<void*>(object), id);
}

} // namespace mwfw

#endif
