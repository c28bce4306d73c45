#ifndef MW_COLLISIONPOOL_H
#define MW_COLLISIONPOOL_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/FixedPoint.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/collision/CollisionInfo.h"

namespace mw {

class AbstractHull;
class PhysicsEngine;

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

// One collision layer of a scene: the hulls that share a role. The hulls sit in a doubly
// linked list of sweep-and-prune nodes sorted by the left end of their x projection; the
// pool sweeps that list against itself and against the pools it was told to interact
// with, and hands every pair whose x ranges overlap (touching included) to the detector.
// A pair whose y ranges of the last projection are apart, and still the hulls' own
// (AbstractHull::YRangeHolds), is not handed on: the detector would skip it on the same
// test. A pool with y sort prunes
// the pairs once more on y and keeps the lower hull (greater y) in place while the other
// is pushed out of it.
//
// The pool does not own its hulls. Its nodes come from the engine's node pool and go
// back to it, so pools are destroyed before their engine.
class CollisionPool {
public:
    static const std::int32_t kHeadXMinRaw = static_cast<std::int32_t>(0x83000000u);  // -32000.0

    CollisionPool(PhysicsEngine& engine, std::uint32_t colour, bool ySort);
    virtual ~CollisionPool();

    // Links the hull right after the head, and the next projection pass sorts it into
    // place; during a sweep of the pool it is linked in x order at once. A hull already
    // in the pool is added once more.
    void addHull(AbstractHull* hull);
    // Marks the first node holding the hull; collected at once outside a step and a sweep,
    // else at the engine's next ProcessAllocation.
    void removeHull(AbstractHull* hull);
    void CollectGarbage();

    void interactsWith(CollisionPool& other, InteractionType::eInteractionType type);
    // The first entry for other only; nothing when there is none.
    void changeInteraction(CollisionPool& other, InteractionType::eInteractionType type);

    // The passes of a step iteration.
    void projectPool();
    void collide();
    void collideWithSelf(InteractionType::eInteractionType type);
    void collideWithOtherPool(CollisionPool& other, InteractionType::eInteractionType type);
    // The y pass of node (of pool a) against the run first..last of pool b's list.
    void YSortandCollide(ProjectedHull* node, ProjectedHull* first, ProjectedHull* last, CollisionPool& a,
                         CollisionPool& b, InteractionType::eInteractionType type);
    void collideWithHeightMap();
    void clearResolveFlags();
    void checkResolveFlags();

    // Whether the hull's shape overlaps any pooled hull; nothing is resolved or reported.
    bool collidesWithHull(AbstractHull& hull);
    // Around every hull, disabled ones included; (0, 0, 0, 0) for an empty pool.
    Rectangle GetBoundingBox();
    // The first enabled hull in list order that the segment meets, not the nearest; null
    // with hit = to when none does.
    AbstractHull* Trace(Vector3 from, Vector3 to, Vector3& hit);
    void Draw(const Vector2& offset);

    std::uint32_t GetHullCount() const { return m_HullCount; }
    bool IsYSorted() const { return m_bYSort; }
    std::uint32_t GetDebugColour() const { return m_DebugColour; }
    PhysicsEngine& GetEngine() const { return *m_pEngine; }
    const ProjectedHull* GetHead() const { return &m_Head; }
    const std::vector<CollisionPool*>& GetInteractingPools() const { return m_InteractingPools; }
    const std::vector<InteractionType::eInteractionType>& GetInteractionTypes() const { return m_InteractionTypes; }

    // Nothing in the engine fills it.
    std::string m_Name;
    InteractionType::eInteractionType m_HeightMapInteraction = InteractionType::eNone;

private:
    CollisionPool(const CollisionPool&) = delete;
    CollisionPool& operator=(const CollisionPool&) = delete;

    // Marks the pool as being swept for as long as it lives.
    class SweepScope {
    public:
        explicit SweepScope(CollisionPool& pool) : m_Pool(pool) { ++m_Pool.m_SweepDepth; }
        ~SweepScope() { --m_Pool.m_SweepDepth; }
        SweepScope(const SweepScope&) = delete;
        SweepScope& operator=(const SweepScope&) = delete;

    private:
        CollisionPool& m_Pool;
    };

    // While another pool sweeps against this one, the nodes left of its sweep front are
    // unlinked; the saved links still hold the whole list.
    ProjectedHull* NextNode(const ProjectedHull* node) const {
        return m_bPartlyUnlinked ? node->m_pSavedNext : node->m_pNext;
    }
    void SaveLinks();
    void RestoreSavedLinks();
    bool IsSweeping() const { return m_SweepDepth != 0; }
    void TestYPair(ProjectedHull& p, ProjectedHull& c, CollisionPool& a, CollisionPool& b,
                   InteractionType::eInteractionType type);

    std::uint32_t m_HullCount = 0;
    bool m_bYSort;
    PhysicsEngine* m_pEngine;
    std::uint32_t m_DebugColour;
    ProjectedHull m_Head;
    std::vector<CollisionPool*> m_InteractingPools;
    std::vector<InteractionType::eInteractionType> m_InteractionTypes;
    // A sweep walks the list: removals wait and the list is not re-sorted.
    unsigned m_SweepDepth = 0;
    bool m_bPartlyUnlinked = false;
};

// Stable insertion sort of the list after head by x minimum, ascending; the head is never
// compared.
void insertion_sort(ProjectedHull* head);
// The same by y maximum, descending.
void y_insertion_sort(ProjectedHull* head);
// The list from node on, with each node's y maximum, to standard output.
void printList(ProjectedHull* node);

} // namespace mw

#endif
