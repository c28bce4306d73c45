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
    AbstractHull* m_pHull;
    ProjectedHull* m_pNext;
    ProjectedHull* m_pPrev;
    // Links copied after every sort; a sweep against another pool restores them.
    ProjectedHull* m_pSavedNext;
    ProjectedHull* m_pSavedPrev;
    // The hull's projection on y at the last projection pass, and its particle's y then.
    FixedPoint m_YMin;
    FixedPoint m_YMax;
    FixedPoint m_YAt;
    // Chains a y pass's run in order of descending y maximum, leaving the list as it is.
    ProjectedHull* m_pYPassNext;
    ProjectedHull* m_pYPassPrev;
    // The particle's fixed flag when the hull was added.
    bool m_bFixed;
    // Unlinked at the next garbage collection.
    bool m_bRemove;

    ProjectedHull()
        : m_pHull(nullptr),
          m_pNext(nullptr),
          m_pPrev(nullptr),
          m_pSavedNext(nullptr),
          m_pSavedPrev(nullptr),
          m_pYPassNext(nullptr),
          m_pYPassPrev(nullptr),
          m_bFixed(false),
          m_bRemove(false) {}
};

} // namespace mw

#endif
