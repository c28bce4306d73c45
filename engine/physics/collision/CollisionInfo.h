#ifndef MW_COLLISIONINFO_H
#define MW_COLLISIONINFO_H

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace mw {

// How two collision pools (or a pool with itself) treat the pairs they find.
struct InteractionType {
    enum eInteractionType {
        eNone = 0,             // not tested
        eResolve = 1,          // pushed apart only
        eNotify = 2,           // reported only
        eResolveAndNotify = 3,
        eUndecided = 4         // what the shape tests leave in their results
    };
};

// A hull's projection on an axis: x is the minimum, y the maximum.
typedef Vector2 Interval;

class AbstractHull;
class CollisionPool;

// One collision as seen from one hull: what notifiers and resolve handlers receive.
struct CollisionInfo {
    AbstractHull* m_pOther;
    AbstractHull* m_pSelf;
    CollisionPool* m_pOtherPool;
    CollisionPool* m_pSelfPool;
    // Unit normal pointing from self toward other.
    Vector3 m_Normal;
    // The pair's normal as found for the pair test's first hull; equal in both records.
    Vector2 m_RawNormal;
    // Moving the pair test's first hull by depth * raw normal separates the pair.
    FixedPoint m_Depth;
    bool m_bValid;
    // Self's particle current minus previous position when the pair was tested.
    Vector3 m_Motion;
    InteractionType::eInteractionType m_Type;

    CollisionInfo(const AbstractHull& hull, bool valid, InteractionType::eInteractionType type)
        : m_pOther(const_cast<AbstractHull*>(&hull)),
          m_pSelf(const_cast<AbstractHull*>(&hull)),
          m_pOtherPool(nullptr),
          m_pSelfPool(nullptr),
          m_Depth(),
          m_bValid(valid),
          m_Type(type) {}
};

// One entry of a hull's notifier list, owned by whoever registers it. An entry whose
// object is null is skipped.
struct CollisionNotifier {
    typedef void (*Function)(void* object, const CollisionInfo& info);

    void* m_pObject;
    Function m_pFunction;
    CollisionNotifier* m_pNext;

    CollisionNotifier() : m_pObject(nullptr), m_pFunction(nullptr), m_pNext(nullptr) {}
    CollisionNotifier(void* object, Function function)
        : m_pObject(object), m_pFunction(function), m_pNext(nullptr) {}
};

// A hull's veto on its collisions: returning false stops resolution and notification
// of that pair for that test. Owned by whoever installs it.
struct ResolveHandler {
    typedef bool (*Function)(void* object, CollisionInfo* info);

    void* m_pObject;
    Function m_pFunction;

    ResolveHandler() : m_pObject(nullptr), m_pFunction(nullptr) {}
    ResolveHandler(void* object, Function function) : m_pObject(object), m_pFunction(function) {}
};

// The function to store in a CollisionNotifier whose object is a T: forwards the record
// to the member function (a virtual member reaches the object's own override).
template <typename T, void (T::*Method)(const CollisionInfo&)>
void HullCallback(void* object, const CollisionInfo& info) {
    (static_cast<T*>(object)->*Method)(info);
}

} // namespace mw

#endif
