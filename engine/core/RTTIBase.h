#ifndef MW_RTTIBASE_H
#define MW_RTTIBASE_H

#include <cstdint>

#include "engine/core/HashString.h"

namespace mw {

// One static record per class: the hash of its name, its engine base's record and the
// name. Records link by address, so source-file initialisation order does not matter.
struct TypeInfo {
    std::uint32_t id;
    const TypeInfo* parent;
    const char* name;

    // Constant-initialised, so records are valid before any dynamic initialiser runs.
    constexpr TypeInfo(const char* className, const TypeInfo* parentInfo)
        : id(HashConst(className)), parent(parentInfo), name(className) {}
    constexpr TypeInfo(std::uint32_t rootId, const TypeInfo* parentInfo, const char* className)
        : id(rootId), parent(parentInfo), name(className) {}

    // True when this record or one of its ancestors carries the other record's id.
    bool IsA(const TypeInfo& other) const;
};

// Root of the engine's own type identification. The root record's id is 0.
class RTTIBase {
public:
    static const TypeInfo typeInfo;
    virtual const TypeInfo* GetTypeInfo() const { return &typeInfo; }

protected:
    ~RTTIBase() {}
};

// Checked downcast by the type records: null unless obj is a T or derived from it.
template <typename T, typename U>
T* TypeCast(U* obj) {
    return (obj && obj->GetTypeInfo()->IsA(T::typeInfo)) ? static_cast<T*>(obj) : nullptr;
}

template <typename T, typename U>
bool IsOfType(const U* obj) {
    return obj && obj->GetTypeInfo()->IsA(T::typeInfo);
}

} // namespace mw

// In a class body: declares the record and overrides GetTypeInfo.
#define MW_DECLARE_RTTI                                                   \
public:                                                                   \
    static const ::mw::TypeInfo typeInfo;                                 \
    const ::mw::TypeInfo* GetTypeInfo() const override { return &typeInfo; }

// In the class's source file: MW_DEFINE_RTTI(mw::Window, "mw::Window", mw::RTTIBase).
#define MW_DEFINE_RTTI(Class, NameText, Parent) \
    const ::mw::TypeInfo Class::typeInfo(NameText, &Parent::typeInfo);

#endif
