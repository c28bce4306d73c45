#ifndef MWFW_CLASSFUNCSEQITEMWITHPARAM_H
#define MWFW_CLASSFUNCSEQITEMWITHPARAM_H

#include <cstdint>

#include "framework/sequencer/ClassFunc.h"
#include "framework/sequencer/SequencerItem.h"

namespace mwfw {

// Calls thunk(object, value) once, in the update it starts in; done at once. Scripts
// use it with P = std::uint32_t (sequence hashes), bool, int, mw::FixedPoint,
// mw::Window*, mwfw::Button* and mwfw::ExitReason::eExitReason.
template <typename P>
class ClassFuncSeqItemWithParam : public SequencerItem {
public:
    ClassFuncSeqItemWithParam(ClassFuncWithParamThunk<P> thunk, void* object, P value,
                              std::uint32_t id = kSeqIdUntagged)
        : SequencerItem(id), m_Thunk(thunk), m_pObject(object), m_Value(value) {}

    bool Update(std::uint32_t) override {
        m_Thunk(m_pObject, m_Value);
        return false;
    }

    P GetValue() const { return m_Value; }

private:
    ClassFuncWithParamThunk<P> m_Thunk;
    void* m_pObject;
    P m_Value;
};

// object->F(value): NewClassFuncSeqItemWithParam<&SceneManager::DoneScene>(manager, reason).
template <auto F>
ClassFuncSeqItemWithParam<typename MemberFunctionTraits<decltype(F)>::Param>* NewClassFuncSeqItemWithParam(
    typename MemberFunctionTraits<decltype(F)>::Class* object, typename MemberFunctionTraits<decltype(F)>::Param value,
    std::uint32_t id = kSeqIdUntagged) {
    typedef typename MemberFunctionTraits<decltype(F)>::Class C;
    typedef typename MemberFunctionTraits<decltype(F)>::Param P;
    return new ClassFuncSeqItemWithParam<P>(&ClassFuncWithParam<C, P, F>, static_cast<void*>(object), value, id);
}

} // namespace mwfw

#endif
