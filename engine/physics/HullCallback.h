#ifndef MW_HULLCALLBACK_H
#define MW_HULLCALLBACK_H

#include "engine/physics/CollisionInfo.h"

namespace mw {

// The function to store in a CollisionNotifier whose object is a T: forwards the record
// to the member function (a virtual member reaches the object's own override).
template <typename T, void (T::*Method)(const CollisionInfo&)>
void HullCallback(void* object, const CollisionInfo& info) {
    (static_cast<T*>(object)->*Method)(info);
}

} // namespace mw

#endif
