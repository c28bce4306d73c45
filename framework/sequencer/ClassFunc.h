#ifndef MWFW_CLASSFUNC_H
#define MWFW_CLASSFUNC_H

// Plain functions that call a member of an object handed over as void*, so that a
// sequencer item can call any object through one function pointer. The call goes
// through the member's own dispatch: a virtual member is called virtually.
//
//   new ClassFuncSeqItem(&ClassFunc<NisScene, &NisScene::Complete>, scene, 0);
//
// The object must be passed as a T* converted to void*; the NewClass*SeqItem builders
// (in the item headers) take the typed pointer and do that conversion themselves.

namespace mwfw {

typedef void (*ClassFuncThunk)(void* object);
typedef bool (*ClassReturnFuncThunk)(void* object);
template <typename P>
using ClassFuncWithParamThunk = void (*)(void* object, P value);

template <typename T, void (T::*F)()>
void ClassFunc(void* object) {
    (static_cast<T*>(object)->*F)();
}

template <typename T, void (T::*F)() const>
void ClassFunc(void* object) {
    (static_cast<const T*>(object)->*F)();
}

template <typename T, typename P, void (T::*F)(P)>
void ClassFuncWithParam(void* object, P value) {
    (static_cast<T*>(object)->*F)(value);
}

template <typename T, bool (T::*F)()>
bool ClassReturnFunc(void* object) {
    return (static_cast<T*>(object)->*F)();
}

template <typename T, bool (T::*F)() const>
bool ClassReturnFunc(void* object) {
    return (static_cast<const T*>(object)->*F)();
}

// The class and parameter of a member function pointer type, for the builders.
template <typename M>
struct MemberFunctionTraits;

template <typename C, typename R>
struct MemberFunctionTraits<R (C::*)()> {
    typedef C Class;
};
template <typename C, typename R>
struct MemberFunctionTraits<R (C::*)() const> {
    typedef C Class;
};
template <typename C, typename R, typename P>
struct MemberFunctionTraits<R (C::*)(P)> {
    typedef C Class;
    typedef P Param;
};

} // namespace mwfw

#endif
