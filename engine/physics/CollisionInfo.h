#ifndef MW_COLLISIONINFO_H
#define MW_COLLISIONINFO_H

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/InteractionType.h"

namespace mw {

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

} // namespace mw

#endif
