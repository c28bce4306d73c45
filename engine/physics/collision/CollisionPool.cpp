#include "engine/physics/collision/CollisionPool.h"

#include <cinttypes>
#include <cstdio>

#include "engine/core/AutomationPrintf.h"
#include "engine/physics/hulls/AbstractHull.h"
#include "engine/physics/collision/CollisionDetector.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsEngine.h"

namespace mw {

namespace {

const std::size_t kReservedInteractions = 32;
// Least number of nodes added when the engine's node pool runs dry.
const std::size_t kLeastGrowth = 16;

void Unlink(ProjectedHull* node) {
    node->m_pPrev->m_pNext = node->m_pNext;
    if (node->m_pNext) node->m_pNext->m_pPrev = node->m_pPrev;
}

void LinkAfter(ProjectedHull* node, ProjectedHull* at) {
    node->m_pPrev = at;
    node->m_pNext = at->m_pNext;
    if (at->m_pNext) at->m_pNext->m_pPrev = node;
    at->m_pNext = node;
}

void LinkAfterInSavedList(ProjectedHull* node, ProjectedHull* at) {
    node->m_pSavedPrev = at;
    node->m_pSavedNext = at->m_pSavedNext;
    if (at->m_pSavedNext) at->m_pSavedNext->m_pSavedPrev = node;
    at->m_pSavedNext = node;
}

// Before the first node of the list whose x minimum is not below the node's, as the
// projection pass's sort would place it.
void LinkSorted(ProjectedHull* node, ProjectedHull* head) {
    ProjectedHull* at = head;
    while (at->m_pNext && at->m_pNext->m_XMin < node->m_XMin) at = at->m_pNext;
    LinkAfter(node, at);
}

void LinkSortedInSavedList(ProjectedHull* node, ProjectedHull* head) {
    ProjectedHull* at = head;
    while (at->m_pSavedNext && at->m_pSavedNext->m_XMin < node->m_XMin) at = at->m_pSavedNext;
    LinkAfterInSavedList(node, at);
}

// The stable insertion sort of both list orders: a node moves forward past the
// predecessors that must come after it, never past the head.
template <typename ComesAfter>
void SortAfterHead(ProjectedHull* head, ComesAfter comesAfter) {
    if (!head || !head->m_pNext) return;
    ProjectedHull* node = head->m_pNext->m_pNext;
    while (node) {
        ProjectedHull* next = node->m_pNext;
        ProjectedHull* at = node->m_pPrev;
        if (at != head && comesAfter(*at, *node)) {
            Unlink(node);
            at = at->m_pPrev;
            while (at != head && comesAfter(*at, *node)) at = at->m_pPrev;
            LinkAfter(node, at);
        }
        node = next;
    }
}

// Apart on y (touching counts as apart) by the hulls' projected ranges, while these
// hold: the detector would skip the pair on the same test, after two virtual calls for
// each hull.
bool ApartOnY(const ProjectedHull& p, const ProjectedHull& q) {
    const AbstractHull& a = *p.m_pHull;
    const AbstractHull& b = *q.m_pHull;
    if (b.m_ProjectedY.x < a.m_ProjectedY.y && a.m_ProjectedY.x < b.m_ProjectedY.y) return false;
    return a.YRangeHolds() && b.YRangeHolds();
}

void TakeRanges(ProjectedHull& node, AbstractHull& hull) {
    const Interval x = hull.GetProjectionX();
    const Interval y = hull.GetProjectionY();
    node.m_XMin = x.x;
    node.m_XMax = x.y;
    node.m_YMin = y.x;
    node.m_YMax = y.y;
    hull.TakeProjectedY(y);
}

bool XMinGreater(const ProjectedHull& a, const ProjectedHull& b) { return a.m_XMin > b.m_XMin; }
bool YMaxLess(const ProjectedHull& a, const ProjectedHull& b) { return a.m_YMax < b.m_YMax; }

} // namespace

CollisionPool::CollisionPool(PhysicsEngine& engine, std::uint32_t colour, bool ySort)
    : m_bYSort(ySort), m_pEngine(&engine), m_DebugColour(colour) {
    m_Head.m_XMin = FixedPoint::FromRaw(kHeadXMinRaw);
    m_InteractingPools.reserve(kReservedInteractions);
    m_InteractionTypes.reserve(kReservedInteractions);
}

CollisionPool::~CollisionPool() {
    Prealloc<ProjectedHull>& nodes = m_pEngine->GetNodePool();
    ProjectedHull* node = NextNode(&m_Head);
    while (node) {
        ProjectedHull* next = NextNode(node);
        nodes.GiveBack(node);
        node = next;
    }
}

void CollisionPool::addHull(AbstractHull* hull) {
    if (!hull) {
        AutomationPrintf("CollisionPool::addHull: null hull refused");
        return;
    }
    Prealloc<ProjectedHull>& nodes = m_pEngine->GetNodePool();
    if (nodes.Available() == 0) {
        // Refusing would leave the hull out of every collision; grow instead and say so.
        const std::size_t made = nodes.Created();
        const std::size_t growth = made > kLeastGrowth ? made : kLeastGrowth;
        AutomationPrintf("CollisionPool::addHull: all %zu sweep nodes in use, adding %zu more", made, growth);
        nodes.Grow(growth);
    }
    ProjectedHull* node = nodes.Take();
    *node = ProjectedHull();
    node->m_pHull = hull;
    hull->update();
    TakeRanges(*node, *hull);
    node->m_bFixed = hull->m_pParticle->m_bFixed;
    hull->m_bChanged = true;
    // Into the saved list as well, so that a sweep restoring it does not drop the node.
    if (IsSweeping()) {
        // A sweep walks the list in x order and ends a walk at the first node beyond its
        // reach: the node goes into its place in both lists at once.
        LinkSorted(node, &m_Head);
        LinkSortedInSavedList(node, &m_Head);
    } else {
        LinkAfter(node, &m_Head);
        LinkAfterInSavedList(node, &m_Head);
    }
    ++m_HullCount;
}

void CollisionPool::removeHull(AbstractHull* hull) {
    for (ProjectedHull* node = NextNode(&m_Head); node; node = NextNode(node)) {
        if (node->m_pHull == hull && !node->m_bRemove) {
            node->m_bRemove = true;
            break;
        }
    }
    if (!m_pEngine->IsStepping()) CollectGarbage();
}

void CollisionPool::CollectGarbage() {
    // Never under a running sweep: the nodes stay marked until it ends.
    if (IsSweeping()) return;
    Prealloc<ProjectedHull>& nodes = m_pEngine->GetNodePool();
    ProjectedHull* node = m_Head.m_pNext;
    while (node) {
        ProjectedHull* next = node->m_pNext;
        if (node->m_bRemove) {
            Unlink(node);
            nodes.GiveBack(node);
            --m_HullCount;
        }
        node = next;
    }
    SaveLinks();
}

void CollisionPool::interactsWith(CollisionPool& other, InteractionType::eInteractionType type) {
    m_InteractingPools.push_back(&other);
    m_InteractionTypes.push_back(type);
}

void CollisionPool::changeInteraction(CollisionPool& other, InteractionType::eInteractionType type) {
    for (std::size_t i = 0; i < m_InteractingPools.size(); ++i) {
        if (m_InteractingPools[i] == &other) {
            m_InteractionTypes[i] = type;
            return;
        }
    }
}

void CollisionPool::SaveLinks() {
    for (ProjectedHull* node = &m_Head; node; node = node->m_pNext) {
        node->m_pSavedNext = node->m_pNext;
        node->m_pSavedPrev = node->m_pPrev;
    }
}

void CollisionPool::RestoreSavedLinks() {
    for (ProjectedHull* node = &m_Head; node; node = node->m_pSavedNext) {
        node->m_pNext = node->m_pSavedNext;
        node->m_pPrev = node->m_pSavedPrev;
    }
}

void CollisionPool::projectPool() {
    // Re-sorting under a running sweep would lose the nodes it has set aside.
    if (IsSweeping()) return;
    for (ProjectedHull* node = m_Head.m_pNext; node; node = node->m_pNext) {
        AbstractHull& hull = *node->m_pHull;
        hull.update();
        if ((hull.m_pParticle->m_bMoved || hull.m_bChanged) && hull.m_bEnabled) {
            TakeRanges(*node, hull);
            hull.m_bChanged = false;
        }
    }
    insertion_sort(&m_Head);
    SaveLinks();
}

void CollisionPool::collide() {
    // By index: a callback may add interactions while the pass runs.
    for (std::size_t i = 0; i < m_InteractingPools.size(); ++i) {
        CollisionPool* pool = m_InteractingPools[i];
        if (pool == this) {
            collideWithSelf(m_InteractionTypes[i]);
        } else {
            collideWithOtherPool(*pool, m_InteractionTypes[i]);
        }
    }
}

void CollisionPool::collideWithSelf(InteractionType::eInteractionType type) {
    if (type == InteractionType::eNone) return;
    SweepScope sweep(*this);
    for (ProjectedHull* p = m_Head.m_pNext; p; p = p->m_pNext) {
        if (!m_bYSort) {
            for (ProjectedHull* q = p->m_pNext; q && q->m_XMin <= p->m_XMax; q = q->m_pNext) {
                if (!ApartOnY(*p, *q)) CollisionDetector::test(*p->m_pHull, *q->m_pHull, *this, *this, type);
            }
            continue;
        }
        ProjectedHull* last = nullptr;
        for (ProjectedHull* q = p->m_pNext; q && q->m_XMin <= p->m_XMax; q = q->m_pNext) last = q;
        if (last) YSortandCollide(p, p->m_pNext, last, *this, *this, type);
    }
}

void CollisionPool::collideWithOtherPool(CollisionPool& other, InteractionType::eInteractionType type) {
    if (&other == this) {
        collideWithSelf(type);
        return;
    }
    if (type == InteractionType::eNone || m_HullCount == 0 || other.m_HullCount == 0) return;
    SweepScope sweepThis(*this);
    SweepScope sweepOther(other);
    other.m_bPartlyUnlinked = true;
    for (ProjectedHull* p = m_Head.m_pNext; p; p = p->m_pNext) {
        ProjectedHull* first = nullptr;
        ProjectedHull* last = nullptr;
        for (ProjectedHull* q = other.m_Head.m_pNext; q && q->m_XMin <= p->m_XMax; q = q->m_pNext) {
            if (q->m_XMax < p->m_XMin) {
                // Wholly left of p and so of every later p: out of this sweep. Its own
                // links stay, so the walk goes on from it.
                Unlink(q);
            } else if (!other.m_bYSort) {
                if (!ApartOnY(*p, *q)) CollisionDetector::test(*p->m_pHull, *q->m_pHull, *this, other, type);
            } else {
                if (!first) first = q;
                last = q;
            }
        }
        if (first) YSortandCollide(p, first, last, *this, other, type);
    }
    other.RestoreSavedLinks();
    other.m_bPartlyUnlinked = false;
}

void CollisionPool::YSortandCollide(ProjectedHull* node, ProjectedHull* first, ProjectedHull* last,
                                    CollisionPool& a, CollisionPool& b, InteractionType::eInteractionType type) {
    if (!node || !first || !last) return;
    // The run is chained through its y-pass links in order of descending y maximum (equal
    // values keep their order), leaving the list itself as it is.
    ProjectedHull* sorted = nullptr;
    ProjectedHull* end = last->m_pNext;
    for (ProjectedHull* c = first; c && c != end; c = c->m_pNext) {
        ProjectedHull** link = &sorted;
        while (*link && (*link)->m_YMax >= c->m_YMax) link = &(*link)->m_pYPassNext;
        c->m_pYPassNext = *link;
        *link = c;
    }
    for (ProjectedHull* c = sorted; c; c = c->m_pYPassNext) {
        if (node->m_YMin > c->m_YMax) break;
        if (node->m_YMax < c->m_YMin) continue;
        TestYPair(*node, *c, a, b, type);
    }
}

// The hull with the greater y holds still for the test when its pool sorts on y.
void CollisionPool::TestYPair(ProjectedHull& p, ProjectedHull& c, CollisionPool& a, CollisionPool& b,
                              InteractionType::eInteractionType type) {
    Particle& pp = *p.m_pHull->m_pParticle;
    Particle& cp = *c.m_pHull->m_pParticle;
    Particle* held = nullptr;
    if (pp.m_CurrentPosition.y < cp.m_CurrentPosition.y) {
        if (b.m_bYSort) held = &cp;
    } else if (a.m_bYSort) {
        held = &pp;
    }
    // The particle's own flag is put back, not the one recorded when the hull was added:
    // a particle fixed or freed since then keeps its state.
    const bool wasFixed = held ? held->m_bFixed : false;
    if (held) held->m_bFixed = true;
    CollisionDetector::test(*p.m_pHull, *c.m_pHull, a, b, type);
    if (held) held->m_bFixed = wasFixed;
}

void CollisionPool::collideWithHeightMap() {
    if (m_HeightMapInteraction == InteractionType::eNone || !m_pEngine->m_pHeightMap) return;
    for (ProjectedHull* node = NextNode(&m_Head); node; node = NextNode(node)) {
        CollisionDetector::testHeightMap(*node->m_pHull, *m_pEngine->m_pHeightMap, m_HeightMapInteraction);
    }
}

void CollisionPool::clearResolveFlags() {
    for (ProjectedHull* node = NextNode(&m_Head); node; node = NextNode(node)) {
        node->m_pHull->m_bResolved = false;
    }
}

void CollisionPool::checkResolveFlags() {
    for (ProjectedHull* node = NextNode(&m_Head); node; node = NextNode(node)) {
        AbstractHull& hull = *node->m_pHull;
        if (!hull.m_bResolved) hull.m_pParticle->m_LastFreePosition = hull.m_pParticle->m_CurrentPosition;
    }
}

bool CollisionPool::collidesWithHull(AbstractHull& hull) {
    projectPool();
    for (ProjectedHull* node = NextNode(&m_Head); node; node = NextNode(node)) {
        if (hull.collide(*node->m_pHull).m_bValid) return true;
    }
    return false;
}

Rectangle CollisionPool::GetBoundingBox() {
    ProjectedHull* node = NextNode(&m_Head);
    if (!node) return Rectangle();
    Interval x = node->m_pHull->GetProjectionX();
    Interval y = node->m_pHull->GetProjectionY();
    Rectangle box(x.x, y.x, x.y, y.y);
    for (node = NextNode(node); node; node = NextNode(node)) {
        x = node->m_pHull->GetProjectionX();
        y = node->m_pHull->GetProjectionY();
        if (x.x < box.left) box.left = x.x;
        if (y.x < box.top) box.top = y.x;
        if (x.y > box.right) box.right = x.y;
        if (y.y > box.bottom) box.bottom = y.y;
    }
    return box;
}

AbstractHull* CollisionPool::Trace(Vector3 from, Vector3 to, Vector3& hit) {
    for (ProjectedHull* node = NextNode(&m_Head); node; node = NextNode(node)) {
        AbstractHull* hull = node->m_pHull;
        if (hull->m_bEnabled && hull->intersectsRay(from, to, hit)) return hull;
    }
    hit = to;
    return nullptr;
}

void CollisionPool::Draw(const Vector2& offset) {
    for (ProjectedHull* node = NextNode(&m_Head); node; node = NextNode(node)) {
        if (node->m_pHull->m_bEnabled) node->m_pHull->Draw(offset, m_DebugColour);
    }
}

void insertion_sort(ProjectedHull* head) { SortAfterHead(head, XMinGreater); }

void y_insertion_sort(ProjectedHull* head) { SortAfterHead(head, YMaxLess); }

void printList(ProjectedHull* node) {
    std::puts("BEGIN PRINT LIST");
    int count = 0;
    for (; node; node = node->m_pNext) {
        std::printf("node: 0x%" PRIxPTR "\nnode max position: %f\n\n", reinterpret_cast<std::uintptr_t>(node),
                    node->m_YMax.ToDouble());
        ++count;
    }
    std::printf("total nodes: %d\n", count);
    std::puts("END PRINT LIST");
}

} // namespace mw
