#ifndef MW_PROJECTEDHULL_H
#define MW_PROJECTEDHULL_H

#include "engine/math/FixedPoint.h"

namespace mw {

class AbstractHull;

// One sweep-and-prune node of a collision pool's list, sorted by x minimum. Nodes come
// from the physics engine's node pool and go back to it.
struct ProjectedHull {
    // The hull's projection on x at the last projection pass.
    FixedPoint m_XMin;
    FixedPoint m_XMax;
    // Null only in a pool's head node.
    AbstractHull* m_pHull = nullptr;
    ProjectedHull* m_pNext = nullptr;
    ProjectedHull* m_pPrev = nullptr;
    // Links copied after every sort; a sweep against another pool restores them.
    ProjectedHull* m_pSavedNext = nullptr;
    ProjectedHull* m_pSavedPrev = nullptr;
    // The hull's projection on y at the last projection pass.
    FixedPoint m_YMin;
    FixedPoint m_YMax;
    // Chains a y pass's run in order of descending y maximum, leaving the list as it is.
    ProjectedHull* m_pYPassNext = nullptr;
    // The particle's fixed flag when the hull was added.
    bool m_bFixed = false;
    // Unlinked at the next garbage collection.
    bool m_bRemove = false;
};

} // namespace mw

#endif
