/*
 * Answers type queries by following parent links from the record itself until an id matches or the
 * chain ends.
 */
#include "engine/core/RTTIBase.h"

namespace mw {

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->parent) {
        if (t->id == other.id) return true;
    }
    return false;
}

const TypeInfo RTTIBase::typeInfo(0u, nullptr, "RTTIBase");

} // namespace mw
