#include "engine/physics/collision/CollisionPool.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/RTTIBase.h"
#include "engine/physics/constraints/AbstractConstraint.h"
#include "engine/physics/hulls/CircleHull.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/collision/CollisionPoolMap.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/Particle.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/DebugCapture.h"

using namespace physicstest;
using mw::AbstractHull;
using mw::CollisionInfo;
using mw::CollisionPool;
using mw::FixedPoint;
using mw::InteractionType;
using mw::Particle;
using mw::PhysicsEngine;
using mw::ProjectedHull;
using mw::RectangleHull;
using mw::Vector3;

namespace {

struct Owner : mw::RTTIBase {};

typedef std::pair<const AbstractHull*, const AbstractHull*> Pair;

Pair Unordered(const AbstractHull* a, const AbstractHull* b) { return a < b ? Pair(a, b) : Pair(b, a); }

// A box that records every pair the detector hands to its shape test and answers "no
// collision", so a sweep leaves the layout as it found it.
class ProbeBox : public RectangleHull {
public:
    ProbeBox(Particle* p, FixedPoint w, FixedPoint h, std::vector<Pair>* log)
        : RectangleHull(p, w, h, F(0), F(0), nullptr, &m_Owner, F(1)), m_pLog(log) {}

    CollisionInfo collide(AbstractHull& other) override {
        m_pLog->push_back(Unordered(this, &other));
        return CollisionInfo(*this, false, InteractionType::eUndecided);
    }

private:
    Owner m_Owner;
    std::vector<Pair>* m_pLog;
};

// A particle and a box on it with an owner of its own, so the owner rule passes.
struct Body {
    Owner owner;
    Particle particle;
    std::unique_ptr<RectangleHull> hull;

    Body(double x, double y, double w, double h, bool fixed = false) : particle(At(x, y)) {
        particle.m_bFixed = fixed;
        hull.reset(new RectangleHull(&particle, F(w), F(h), F(0), F(0), nullptr, &owner, F(1)));
    }
};

// The pool's list from the head on, by the current links.
std::vector<const ProjectedHull*> Nodes(const CollisionPool& pool) {
    std::vector<const ProjectedHull*> nodes;
    for (const ProjectedHull* n = pool.GetHead()->m_pNext; n; n = n->m_pNext) nodes.push_back(n);
    return nodes;
}

std::vector<const AbstractHull*> Hulls(const CollisionPool& pool) {
    std::vector<const AbstractHull*> hulls;
    for (const ProjectedHull* n : Nodes(pool)) hulls.push_back(n->m_pHull);
    return hulls;
}

// Links agree both ways, the count matches and (unless told otherwise) the list is
// sorted by x minimum.
::testing::AssertionResult ListIsSound(const CollisionPool& pool, bool sorted = true) {
    const ProjectedHull* prev = pool.GetHead();
    std::uint32_t count = 0;
    for (const ProjectedHull* n = prev->m_pNext; n; prev = n, n = n->m_pNext) {
        if (n->m_pPrev != prev) return ::testing::AssertionFailure() << "broken back link at node " << count;
        if (sorted && prev != pool.GetHead() && prev->m_XMin > n->m_XMin)
            return ::testing::AssertionFailure() << "out of order at node " << count;
        ++count;
    }
    if (count != pool.GetHullCount())
        return ::testing::AssertionFailure() << count << " nodes, hull count " << pool.GetHullCount();
    return ::testing::AssertionSuccess();
}

// Runs a test's action whenever the engine resolves constraints: inside a step.
class ActionConstraint : public mw::AbstractConstraint {
public:
    explicit ActionConstraint(std::function<void()> action)
        : AbstractConstraint(nullptr, nullptr, FixedPoint()), m_Action(action) {}
    void resolve() override { m_Action(); }

private:
    std::function<void()> m_Action;
};

// Calls a test's function on every notification.
struct Listener {
    std::function<void(const CollisionInfo&)> onHit;
    mw::CollisionNotifier notifier{this, &mw::HullCallback<Listener, &Listener::OnHit>};
    void OnHit(const CollisionInfo& info) { onHit(info); }
};

// Closed ranges: touching counts.
bool Overlap(FixedPoint aMin, FixedPoint aMax, FixedPoint bMin, FixedPoint bMax) {
    return !(bMin > aMax || aMin > bMax);
}

// Random probe boxes on a grid of whole units, so that touching edges are common.
struct ProbeLayout {
    std::vector<Pair> log;
    std::vector<std::unique_ptr<Particle>> particles;
    std::vector<std::unique_ptr<ProbeBox>> boxes;

    void Scatter(std::mt19937& rng, int count, CollisionPool& pool) {
        for (int i = 0; i < count; ++i) {
            particles.emplace_back(new Particle(At(static_cast<double>(rng() % 60), static_cast<double>(rng() % 60))));
            boxes.emplace_back(new ProbeBox(particles.back().get(), F(2.0 * (1 + rng() % 6)), F(2.0 * (1 + rng() % 6)),
                                            &log));
            pool.addHull(boxes.back().get());
        }
    }

    // Moves a few boxes a little, as a frame does.
    void Jitter(std::mt19937& rng) {
        for (auto& p : particles) {
            if (rng() % 3 != 0) continue;
            p->m_CurrentPosition.x += F(static_cast<double>(static_cast<int>(rng() % 7) - 3));
            p->m_CurrentPosition.y += F(static_cast<double>(static_cast<int>(rng() % 7) - 3));
        }
    }
};

// The pairs the detector reaches: x ranges overlap or touch (the sweep), y ranges
// overlap strictly (the detector's own filter, which also covers the y pass).
bool Candidate(const AbstractHull& a, const AbstractHull& b) {
    const mw::Interval ax = a.GetProjectionX(), bx = b.GetProjectionX();
    const mw::Interval ay = a.GetProjectionY(), by = b.GetProjectionY();
    return Overlap(ax.x, ax.y, bx.x, bx.y) && ay.x < by.y && by.x < ay.y;
}

std::multiset<Pair> AsSet(const std::vector<Pair>& log) { return std::multiset<Pair>(log.begin(), log.end()); }

} // namespace

// The sweep, with and without the y pass, hands the detector exactly the pairs a test
// of every pair finds, each once, on random layouts through several sorted frames.
TEST(CollisionPoolSweep, SelfSweepMatchesBruteForce) {
    for (bool ySort : {false, true}) {
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << (ySort ? "y sorted" : "x sorted") << ", seed " << seed);
            std::mt19937 rng(seed);
            PhysicsEngine engine(F(1), 64);
            CollisionPool pool(engine, 0, ySort);
            pool.interactsWith(pool, InteractionType::eResolve);
            ProbeLayout layout;
            layout.Scatter(rng, 40, pool);
            for (int frame = 0; frame < 3; ++frame) {
                layout.log.clear();
                pool.projectPool();
                pool.collide();
                std::multiset<Pair> expected;
                for (std::size_t i = 0; i < layout.boxes.size(); ++i)
                    for (std::size_t j = i + 1; j < layout.boxes.size(); ++j)
                        if (Candidate(*layout.boxes[i], *layout.boxes[j]))
                            expected.insert(Unordered(layout.boxes[i].get(), layout.boxes[j].get()));
                ASSERT_EQ(AsSet(layout.log), expected) << "frame " << frame;
                ASSERT_TRUE(ListIsSound(pool));
                layout.Jitter(rng);
            }
        }
    }
}

TEST(CollisionPoolSweep, OtherPoolSweepMatchesBruteForce) {
    for (int mode = 0; mode < 4; ++mode) {
        const bool ySortA = (mode & 1) != 0;
        const bool ySortB = (mode & 2) != 0;
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << "a y sort " << ySortA << ", b y sort " << ySortB << ", seed " << seed);
            std::mt19937 rng(seed * 77);
            PhysicsEngine engine(F(1), 128);
            CollisionPool a(engine, 0, ySortA);
            CollisionPool b(engine, 0, ySortB);
            a.interactsWith(b, InteractionType::eNotify);
            ProbeLayout la;
            ProbeLayout lb;
            la.Scatter(rng, 30, a);
            lb.Scatter(rng, 30, b);
            for (int frame = 0; frame < 3; ++frame) {
                la.log.clear();
                lb.log.clear();
                a.projectPool();
                b.projectPool();
                a.collide();
                std::vector<Pair> seen = la.log;
                seen.insert(seen.end(), lb.log.begin(), lb.log.end());
                std::multiset<Pair> expected;
                for (auto& p : la.boxes)
                    for (auto& q : lb.boxes)
                        if (Candidate(*p, *q)) expected.insert(Unordered(p.get(), q.get()));
                ASSERT_EQ(AsSet(seen), expected) << "frame " << frame;
                // The nodes set aside during the sweep are back in b's list.
                ASSERT_TRUE(ListIsSound(a));
                ASSERT_TRUE(ListIsSound(b));
                la.Jitter(rng);
                lb.Jitter(rng);
            }
        }
    }
}

TEST(CollisionPoolSweep, TouchingRangesAreHandedOnAndOnlyNeighboursTested) {
    std::vector<Pair> log;
    PhysicsEngine engine(F(1), 8);
    CollisionPool pool(engine, 0, false);
    pool.interactsWith(pool, InteractionType::eResolve);
    Particle p1 = At(5, 0), p2 = At(15, 0), p3 = At(25.5, 0);
    ProbeBox first(&p1, F(10), F(10), &log);   // [0, 10]
    ProbeBox second(&p2, F(10), F(10), &log);  // [10, 20]
    ProbeBox third(&p3, F(9), F(10), &log);    // [21, 30]
    pool.addHull(&third);
    pool.addHull(&first);
    pool.addHull(&second);
    pool.projectPool();
    pool.collide();
    EXPECT_EQ(log, (std::vector<Pair>{Unordered(&first, &second)}));

    // Real boxes touching at 10.0 reach the detector, which finds no overlap.
    Body a(5, 0, 10, 10), b(15, 0, 10, 10);
    CollisionPool real(engine, 0, false);
    real.interactsWith(real, InteractionType::eResolve);
    real.addHull(a.hull.get());
    real.addHull(b.hull.get());
    real.projectPool();
    real.collide();
    EXPECT_FALSE(a.hull->m_bResolved);
    EXPECT_EQ(a.particle.m_CurrentPosition, V3(5, 0));
}

TEST(CollisionPoolSweep, InteractionTypeNoneAndEmptyPoolsTestNothing) {
    std::vector<Pair> log;
    PhysicsEngine engine(F(1), 8);
    CollisionPool a(engine, 0, false);
    CollisionPool b(engine, 0, true);
    CollisionPool empty(engine, 0, false);
    Particle p1 = At(0, 0), p2 = At(1, 0);
    ProbeBox x(&p1, F(4), F(4), &log), y(&p2, F(4), F(4), &log);
    a.addHull(&x);
    b.addHull(&y);
    a.interactsWith(a, InteractionType::eNone);
    a.interactsWith(b, InteractionType::eNone);
    a.interactsWith(empty, InteractionType::eResolve);
    empty.interactsWith(a, InteractionType::eResolve);
    for (CollisionPool* pool : {&a, &b, &empty}) pool->projectPool();
    a.collide();
    empty.collide();
    EXPECT_TRUE(log.empty());
    // changeInteraction switches the first entry for b on.
    a.changeInteraction(b, InteractionType::eNotify);
    a.collide();
    EXPECT_EQ(log.size(), 1u);
}

TEST(CollisionPoolSort, InsertionSortsAreStable) {
    struct Case {
        std::vector<int> keys;
    };
    const Case cases[] = {{{}}, {{4}}, {{3, 1, 2}}, {{2, 2, 1, 2, 1}}, {{5, 4, 3, 2, 1}}, {{1, 1, 1}}, {{0, 7, 7, 0}}};
    for (const Case& c : cases) {
        // Each node's y maximum carries its original index, so the tie order shows.
        std::vector<ProjectedHull> nodes(c.keys.size());
        ProjectedHull head;
        head.m_XMin = FixedPoint::FromRaw(CollisionPool::kHeadXMinRaw);
        ProjectedHull* at = &head;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            nodes[i].m_XMin = F(c.keys[i]);
            nodes[i].m_YMax = F(-c.keys[i]);
            nodes[i].m_YMin = F(static_cast<double>(i));
            nodes[i].m_pPrev = at;
            at->m_pNext = &nodes[i];
            at = &nodes[i];
        }
        std::vector<std::pair<int, int>> expected;
        for (std::size_t i = 0; i < c.keys.size(); ++i) expected.push_back({c.keys[i], static_cast<int>(i)});
        std::stable_sort(expected.begin(), expected.end(),
                         [](const std::pair<int, int>& l, const std::pair<int, int>& r) { return l.first < r.first; });
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 0) {
                mw::insertion_sort(&head);
            } else {
                // Descending y maximum is ascending key again; ties keep the sorted order.
                mw::y_insertion_sort(&head);
            }
            std::vector<std::pair<int, int>> got;
            const ProjectedHull* prev = &head;
            for (const ProjectedHull* n = head.m_pNext; n; prev = n, n = n->m_pNext) {
                ASSERT_EQ(n->m_pPrev, prev);
                got.push_back({n->m_XMin.ToInt(), n->m_YMin.ToInt()});
            }
            EXPECT_EQ(got, expected) << "pass " << pass;
        }
    }
}

TEST(CollisionPool, AddedHullGoesAfterTheHeadAndIsSortedAtTheNextProjection) {
    PhysicsEngine engine(F(1), 8);
    CollisionPool pool(engine, 0, false);
    Body left(0, 0, 2, 2), mid(10, 0, 2, 2), right(20, 0, 2, 2);
    pool.addHull(left.hull.get());
    pool.addHull(right.hull.get());
    pool.projectPool();
    EXPECT_FALSE(right.hull->m_bChanged) << "projection clears the changed flag";
    pool.addHull(mid.hull.get());
    EXPECT_TRUE(mid.hull->m_bChanged);
    EXPECT_EQ(pool.GetHullCount(), 3u);
    EXPECT_EQ(Hulls(pool), (std::vector<const AbstractHull*>{mid.hull.get(), left.hull.get(), right.hull.get()}));
    EXPECT_EQ(Nodes(pool)[0]->m_XMin, F(9)) << "projected when added";
    pool.projectPool();
    EXPECT_EQ(Hulls(pool), (std::vector<const AbstractHull*>{left.hull.get(), mid.hull.get(), right.hull.get()}));
    EXPECT_EQ(pool.GetHead()->m_XMin.Raw(), static_cast<std::int32_t>(0x83000000u));
}

TEST(CollisionPool, DisabledHullKeepsItsOldIntervals) {
    PhysicsEngine engine(F(1), 8);
    CollisionPool pool(engine, 0, false);
    Body body(0, 0, 2, 2);
    pool.addHull(body.hull.get());
    body.hull->SetEnabled(false);
    body.particle.m_CurrentPosition = V3(50, 50);
    pool.projectPool();
    EXPECT_EQ(Nodes(pool)[0]->m_XMin, F(-1));
    body.hull->SetEnabled(true);
    pool.projectPool();
    EXPECT_EQ(Nodes(pool)[0]->m_XMin, F(49));
    EXPECT_EQ(Nodes(pool)[0]->m_YMax, F(51));
}

TEST(CollisionPool, RemovalOutsideAStepIsAtOnceAndUnknownHullsAreIgnored) {
    PhysicsEngine engine(F(1), 4);
    CollisionPool pool(engine, 0, false);
    Body a(0, 0, 2, 2), b(5, 0, 2, 2), stranger(9, 9, 2, 2);
    pool.addHull(a.hull.get());
    pool.addHull(b.hull.get());
    EXPECT_EQ(engine.GetNodePool().Available(), 2u);
    pool.removeHull(stranger.hull.get());
    EXPECT_EQ(pool.GetHullCount(), 2u);
    pool.removeHull(a.hull.get());
    EXPECT_EQ(pool.GetHullCount(), 1u);
    EXPECT_EQ(Hulls(pool), (std::vector<const AbstractHull*>{b.hull.get()}));
    EXPECT_EQ(engine.GetNodePool().Available(), 3u) << "the node went back";

    // A hull added twice leaves one node per removal.
    pool.addHull(b.hull.get());
    pool.removeHull(b.hull.get());
    pool.removeHull(b.hull.get());
    EXPECT_EQ(pool.GetHullCount(), 0u);
    EXPECT_EQ(engine.GetNodePool().Available(), 4u);
}

// Removal requested by a notifier during a step only marks the node; the node leaves
// when the step ends, and the sweep that made the request runs to its end.
TEST(CollisionPool, RemovalDuringAStepIsDeferred) {
    PhysicsEngine engine(F(1), 8);
    CollisionPool pool(engine, 0, false);
    pool.interactsWith(pool, InteractionType::eResolveAndNotify);
    engine.AddPool(&pool);
    Body a(0, 0, 4, 4), b(3, 0, 4, 4), c(6, 0, 4, 4);
    for (Body* body : {&a, &b, &c}) pool.addHull(body->hull.get());
    Listener listener;
    std::uint32_t countSeen = 0;
    std::size_t nodesSeen = 0;
    int hits = 0;
    listener.onHit = [&](const CollisionInfo&) {
        ++hits;
        pool.removeHull(b.hull.get());
        countSeen = pool.GetHullCount();
        nodesSeen = Nodes(pool).size();
    };
    b.hull->AddNotifier(&listener.notifier);
    engine.step(1);
    EXPECT_GT(hits, 0);
    EXPECT_EQ(countSeen, 3u);
    EXPECT_EQ(nodesSeen, 3u);
    EXPECT_EQ(pool.GetHullCount(), 2u);
    EXPECT_EQ(Hulls(pool), (std::vector<const AbstractHull*>{a.hull.get(), c.hull.get()}));
    EXPECT_TRUE(ListIsSound(pool));
}

// The engine's stages may run on their own; a removal from a callback then still waits
// for the sweep to end instead of unlinking nodes under it.
TEST(CollisionPool, RemovalDuringAStandaloneSweepWaitsForTheSweep) {
    PhysicsEngine engine(F(1), 8);
    CollisionPool a(engine, 0, false);
    CollisionPool b(engine, 0, false);
    a.interactsWith(b, InteractionType::eNotify);
    engine.AddPool(&a);
    engine.AddPool(&b);
    Body x(0, 0, 4, 4), y(1, 0, 4, 4), z(2, 0, 4, 4);
    a.addHull(x.hull.get());
    b.addHull(y.hull.get());
    b.addHull(z.hull.get());
    Listener listener;
    listener.onHit = [&](const CollisionInfo&) {
        b.removeHull(y.hull.get());
        b.removeHull(z.hull.get());
    };
    x.hull->AddNotifier(&listener.notifier);
    engine.checkCollisions();
    EXPECT_EQ(b.GetHullCount(), 2u);
    EXPECT_TRUE(ListIsSound(b));
    engine.ProcessAllocation();
    EXPECT_EQ(b.GetHullCount(), 0u);
    EXPECT_EQ(engine.GetNodePool().Available(), 7u);
}

// A hull added during a step to a pool that another pool sweeps against is linked in
// the list that the sweep restores, so it is not lost, and in x order.
TEST(CollisionPool, HullAddedDuringASweepIsKept) {
    PhysicsEngine engine(F(1), 8);
    CollisionPool walls(engine, 0, false);
    CollisionPool players(engine, 0, false);
    players.interactsWith(walls, InteractionType::eNotify);
    engine.AddPool(&walls);
    engine.AddPool(&players);
    Body player(10, 0, 4, 4), wallLeft(0, 0, 4, 4), wallHit(11, 0, 4, 4), added(30, 0, 4, 4);
    players.addHull(player.hull.get());
    walls.addHull(wallLeft.hull.get());
    walls.addHull(wallHit.hull.get());
    Listener listener;
    bool once = false;
    listener.onHit = [&](const CollisionInfo&) {
        if (once) return;
        once = true;
        walls.addHull(added.hull.get());
    };
    player.hull->AddNotifier(&listener.notifier);
    engine.step(1);
    ASSERT_TRUE(once);
    EXPECT_EQ(walls.GetHullCount(), 3u);
    EXPECT_TRUE(ListIsSound(walls));
    const std::vector<const AbstractHull*> hulls = Hulls(walls);
    EXPECT_NE(std::find(hulls.begin(), hulls.end(), added.hull.get()), hulls.end());
}

// A hull added during a sweep, far to the right, neither ends the walks of the hulls
// still to come nor is missed by them: every overlapping pair is tested in that step,
// whether the pool is swept by another or by itself.
TEST(CollisionPool, HullAddedDuringASweepLeavesNoPairUntested) {
    for (bool self : {false, true}) {
        SCOPED_TRACE(self ? "self sweep" : "sweep against another pool");
        PhysicsEngine engine(F(1), 16);
        CollisionPool movers(engine, 0, false);
        CollisionPool walls(engine, 0, false);
        CollisionPool& grown = self ? movers : walls;
        movers.interactsWith(grown, InteractionType::eNotify);
        engine.AddPool(&movers);
        if (!self) engine.AddPool(&walls);
        Body a(0, 0, 4, 4), b(20, 0, 4, 4), c(40, 0, 4, 4);
        Body wa(1, 0, 4, 4), wb(21, 0, 4, 4), wc(41, 0, 4, 4), added(100, 0, 4, 4), addedHit(40.5, 0, 4, 4);
        for (Body* body : {&a, &b, &c}) movers.addHull(body->hull.get());
        for (Body* body : {&wa, &wb, &wc}) grown.addHull(body->hull.get());
        std::set<Pair> hits;
        Listener listener;
        listener.onHit = [&](const CollisionInfo& info) {
            if (hits.empty()) {
                grown.addHull(added.hull.get());
                grown.addHull(addedHit.hull.get());
            }
            hits.insert(Unordered(info.m_pSelf, info.m_pOther));
        };
        for (Body* body : {&a, &b, &c}) body->hull->AddNotifier(&listener.notifier);
        engine.step(1);
        EXPECT_TRUE(ListIsSound(grown));
        for (auto pair : {Unordered(a.hull.get(), wa.hull.get()), Unordered(b.hull.get(), wb.hull.get()),
                          Unordered(c.hull.get(), wc.hull.get()), Unordered(c.hull.get(), addedHit.hull.get())}) {
            EXPECT_EQ(hits.count(pair), 1u);
        }
    }
}

// Counts the detector's calls for the hull's y range.
class CountingBox : public RectangleHull {
public:
    CountingBox(Particle* p, double w, double h, mw::RTTIBase* owner)
        : RectangleHull(p, F(w), F(h), F(0), F(0), nullptr, owner, F(1)) {}
    mw::Interval GetProjectionY() const override {
        ++calls;
        return RectangleHull::GetProjectionY();
    }
    mutable int calls = 0;
};

// A pair apart on y by the pool's ranges stops in the pool, without a call to the hulls;
// once either hull has moved on y or changed shape since the projection (here in a
// callback earlier in the same sweep), the detector asks the hulls themselves.
TEST(CollisionPool, PairsApartOnYStopInThePoolWhileTheirRangesHold) {
    enum Change { kNone, kMoved, kGrown, kMovedOnX };
    const struct {
        const char* name;
        Change change;
        bool tested;
    } cases[] = {
        {"unchanged", kNone, false},
        {"moved onto it on y", kMoved, true},
        {"grown onto it", kGrown, true},
        {"moved on x only", kMovedOnX, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsEngine engine(F(1), 8);
        CollisionPool pool(engine, 0, false);
        pool.interactsWith(pool, InteractionType::eNotify);
        Owner oa, ob, oc;
        // In x order: a, b level with a, c far below both.
        Particle pa = At(0, 0), pb = At(1, 0), pc = At(2, 20);
        CountingBox a(&pa, 4, 4, &oa), b(&pb, 4, 4, &ob), cBox(&pc, 4, 4, &oc);
        for (RectangleHull* hull : {static_cast<RectangleHull*>(&a), static_cast<RectangleHull*>(&b),
                                    static_cast<RectangleHull*>(&cBox)}) {
            pool.addHull(hull);
        }
        std::set<const AbstractHull*> metByA;
        Listener listener;
        listener.onHit = [&](const CollisionInfo& info) {
            if (info.m_pOther == &b && metByA.empty()) {
                if (c.change == kMoved) pc.m_CurrentPosition.y = F(1);
                if (c.change == kGrown) cBox.SetHeight(F(40));
                if (c.change == kMovedOnX) pc.m_CurrentPosition.x = F(3);
            }
            metByA.insert(info.m_pOther);
        };
        a.AddNotifier(&listener.notifier);
        pool.projectPool();
        a.calls = cBox.calls = 0;
        pool.collide();
        EXPECT_EQ(metByA.count(&cBox), c.tested ? 1u : 0u);
        EXPECT_EQ(cBox.calls > 0, c.tested);
    }
}

// A hull pushed by a resolution carries its projected y range along: pushed onto a hull
// that was apart from it on y, the pair is still tested in the same sweep.
TEST(CollisionPool, HullPushedOntoAnotherOnYInTheSweepMeetsIt) {
    PhysicsEngine engine(F(1), 8);
    CollisionPool pool(engine, 0, false);
    pool.interactsWith(pool, InteractionType::eResolveAndNotify);
    Owner oa, ob, oc;
    // b, fixed, overlaps a by 2 from above and pushes it 2 down, onto c.
    Particle pa = At(0, 0), pb = At(1, -2), pc = At(2, 5.5);
    pb.m_bFixed = true;
    CountingBox a(&pa, 4, 4, &oa), b(&pb, 4, 4, &ob), c(&pc, 4, 4, &oc);
    pool.addHull(&b);
    pool.addHull(&c);
    pool.addHull(&a);
    std::vector<const AbstractHull*> metByA;
    Listener listener;
    listener.onHit = [&](const CollisionInfo& info) { metByA.push_back(info.m_pOther); };
    a.AddNotifier(&listener.notifier);
    pool.projectPool();
    pool.collide();
    EXPECT_EQ(metByA, (std::vector<const AbstractHull*>{&b, &c}));
    EXPECT_TRUE(a.YRangeHolds()) << "the push moved the range along";
    EXPECT_EQ(a.m_ProjectedY, a.RectangleHull::GetProjectionY());
}

// The hull with the greater y holds still in a y-sorted pool; the particles' fixed flags
// are what they were before the pass, also when they changed after the hulls were added.
TEST(CollisionPool, YSortedPoolPushesTheUpperHullAndKeepsFixedFlags) {
    struct Case {
        const char* name;
        bool upperFixedWhenAdded, upperFixedNow;
        bool lowerFixedWhenAdded, lowerFixedNow;
        double upperY, lowerY;
    };
    const Case cases[] = {
        {"both free", false, false, false, false, -1, 9},
        {"upper fixed after adding", false, true, false, false, 0, 9},
        {"lower freed after adding", false, false, true, false, -1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsEngine engine(F(1), 8);
        CollisionPool pool(engine, 0, true);
        pool.interactsWith(pool, InteractionType::eResolve);
        engine.AddPool(&pool);
        Body upper(0, 0, 10, 10, c.upperFixedWhenAdded);
        Body lower(0, 9, 10, 10, c.lowerFixedWhenAdded);
        pool.addHull(lower.hull.get());
        pool.addHull(upper.hull.get());
        upper.particle.m_bFixed = c.upperFixedNow;
        lower.particle.m_bFixed = c.lowerFixedNow;
        engine.step(1);
        EXPECT_EQ(upper.particle.m_CurrentPosition, V3(0, c.upperY));
        EXPECT_EQ(lower.particle.m_CurrentPosition, V3(0, c.lowerY));
        EXPECT_EQ(upper.particle.m_bFixed, c.upperFixedNow);
        EXPECT_EQ(lower.particle.m_bFixed, c.lowerFixedNow);
    }
}

TEST(CollisionPool, SweepAgainstAYSortedPoolHoldsItsLowerHull) {
    PhysicsEngine engine(F(1), 8);
    CollisionPool movers(engine, 0, false);
    CollisionPool ground(engine, 0, true);
    movers.interactsWith(ground, InteractionType::eResolve);
    engine.AddPool(&movers);
    engine.AddPool(&ground);
    // The mover is the lower hull: the ground's y sort does not hold the mover, and the
    // movers' pool has none, so both share the correction.
    Body groundBox(0, 0, 10, 10), mover(0, 8, 10, 10);
    ground.addHull(groundBox.hull.get());
    movers.addHull(mover.hull.get());
    engine.step(1);
    EXPECT_EQ(mover.particle.m_CurrentPosition, V3(0, 9));
    EXPECT_EQ(groundBox.particle.m_CurrentPosition, V3(0, -1));

    // The mover above: the ground hull holds still.
    Body groundBox2(0, 8, 10, 10), mover2(0, 0, 10, 10);
    CollisionPool movers2(engine, 0, false);
    CollisionPool ground2(engine, 0, true);
    movers2.interactsWith(ground2, InteractionType::eResolve);
    ground2.addHull(groundBox2.hull.get());
    movers2.addHull(mover2.hull.get());
    for (CollisionPool* pool : {&movers2, &ground2}) pool->projectPool();
    movers2.collide();
    EXPECT_EQ(mover2.particle.m_CurrentPosition, V3(0, -2));
    EXPECT_EQ(groundBox2.particle.m_CurrentPosition, V3(0, 8));
    EXPECT_FALSE(groundBox2.particle.m_bFixed);
}

TEST(CollisionPool, TraceAnswersTheFirstEnabledHullInListOrder) {
    PhysicsEngine engine(F(1), 8);
    CollisionPool pool(engine, 0, false);
    Body near(15, 0, 2, 2), far(5, 0, 2, 2), off(10, 20, 2, 2);
    pool.addHull(near.hull.get());
    pool.addHull(far.hull.get());
    pool.addHull(off.hull.get());
    pool.projectPool();
    Vector3 hit;
    // From the right: the nearer box is later in the list.
    EXPECT_EQ(pool.Trace(V3(30, 0), V3(-10, 0), hit), far.hull.get());
    EXPECT_EQ(hit, V3(6, 0));
    far.hull->SetEnabled(false);
    EXPECT_EQ(pool.Trace(V3(30, 0), V3(-10, 0), hit), near.hull.get());
    EXPECT_EQ(hit, V3(16, 0));
    near.hull->SetEnabled(false);
    hit = V3(99, 99);
    EXPECT_EQ(pool.Trace(V3(30, 0), V3(-10, 0), hit), nullptr);
    EXPECT_EQ(hit, V3(-10, 0)) << "a miss leaves the end point";
}

TEST(CollisionPool, BoundingBoxCoversDisabledHulls) {
    PhysicsEngine engine(F(1), 8);
    CollisionPool pool(engine, 0, false);
    EXPECT_EQ(pool.GetBoundingBox().right, F(0));
    Body a(0, 0, 2, 4), b(10, -5, 4, 2);
    pool.addHull(a.hull.get());
    pool.addHull(b.hull.get());
    b.hull->SetEnabled(false);
    b.particle.m_CurrentPosition = V3(20, -5);
    const mw::Rectangle box = pool.GetBoundingBox();
    EXPECT_EQ(box.left, F(-1));
    EXPECT_EQ(box.top, F(-6));
    EXPECT_EQ(box.right, F(22)) << "computed afresh";
    EXPECT_EQ(box.bottom, F(2));
}

TEST(CollisionPool, CollidesWithHullConsultsNeitherEnabledFlagsNorOwners) {
    PhysicsEngine engine(F(1), 8);
    CollisionPool pool(engine, 0, false);
    Body wall(0, 0, 10, 10);
    wall.hull->SetEnabled(false);
    pool.addHull(wall.hull.get());
    Particle probeParticle = At(6, 0);
    RectangleHull probe(&probeParticle, F(4), F(4), F(0), F(0), nullptr, &wall.owner, F(1));
    EXPECT_TRUE(pool.collidesWithHull(probe));
    EXPECT_EQ(probeParticle.m_CurrentPosition, V3(6, 0)) << "nothing is resolved";
    probeParticle.m_CurrentPosition = V3(6, 20);
    EXPECT_FALSE(pool.collidesWithHull(probe));
}

TEST(CollisionPool, ResolveFlagsAndLastFreePositions) {
    PhysicsEngine engine(F(1), 8);
    CollisionPool pool(engine, 0, false);
    pool.interactsWith(pool, InteractionType::eNotify);
    engine.AddPool(&pool);
    Body a(0, 0, 4, 4), b(2, 0, 4, 4), lone(50, 0, 4, 4);
    for (Body* body : {&a, &b, &lone}) {
        engine.AddParticle(&body->particle);
        pool.addHull(body->hull.get());
        body->particle.m_LastFreePosition = V3(-7, -7);
        body->hull->m_bResolved = true;
        SetVelocity(body->particle, V3(1, 0));
    }
    // No iteration: the particles move, flags and last free positions stay.
    engine.step(0);
    for (Body* body : {&a, &b, &lone}) {
        EXPECT_TRUE(body->hull->m_bResolved);
        EXPECT_EQ(body->particle.m_LastFreePosition, V3(-7, -7));
    }
    EXPECT_EQ(lone.particle.m_CurrentPosition, V3(51, 0));
    engine.step(1);
    EXPECT_TRUE(a.hull->m_bResolved);
    EXPECT_TRUE(b.hull->m_bResolved);
    EXPECT_FALSE(lone.hull->m_bResolved);
    EXPECT_EQ(a.particle.m_LastFreePosition, V3(-7, -7));
    EXPECT_EQ(lone.particle.m_LastFreePosition, V3(52, 0));
}

TEST(CollisionPool, HeightMapInteractionRunsWithoutEffect) {
    PhysicsEngine engine(F(1), 8);
    engine.m_pHeightMap.reset(new mw::HeightMap());
    CollisionPool pool(engine, 0, false);
    pool.m_HeightMapInteraction = InteractionType::eResolve;
    engine.AddPool(&pool);
    Body body(0, 0, 4, 4);
    pool.addHull(body.hull.get());
    engine.step(1);
    EXPECT_EQ(body.particle.m_CurrentPosition, V3(0, 0));
}

// The engine's node pool has a fixed size; a pool that needs more grows it and says so
// instead of taking a node that does not exist.
TEST(CollisionPool, NodePoolGrowsWhenExhausted) {
    testsupport::DebugCapture capture;
    PhysicsEngine engine(F(1), 2);
    CollisionPool pool(engine, 0, false);
    pool.interactsWith(pool, InteractionType::eResolve);
    engine.AddPool(&pool);
    std::vector<std::unique_ptr<Body>> bodies;
    for (int i = 0; i < 40; ++i) {
        bodies.emplace_back(new Body(i * 3.0, 0, 4, 4));
        pool.addHull(bodies.back()->hull.get());
    }
    EXPECT_EQ(pool.GetHullCount(), 40u);
    EXPECT_TRUE(ListIsSound(pool, false));
    // 2 nodes, then 16 more, then as many again each time: 18, 36, 72.
    EXPECT_EQ(capture.Count("CollisionPool::addHull"), 3u) << "one line per growth";
    engine.step(1);
    EXPECT_TRUE(bodies[0]->hull->m_bResolved) << "every pooled hull takes part";
    EXPECT_TRUE(bodies[39]->hull->m_bResolved);
    const std::size_t made = engine.GetNodePool().Created();
    EXPECT_GE(made, 40u);
    for (auto& body : bodies) pool.removeHull(body->hull.get());
    EXPECT_EQ(engine.GetNodePool().Available(), made);
}

TEST(CollisionPool, NullHullIsRefused) {
    testsupport::DebugCapture capture;
    PhysicsEngine engine(F(1), 2);
    CollisionPool pool(engine, 0, false);
    pool.addHull(nullptr);
    EXPECT_EQ(pool.GetHullCount(), 0u);
    EXPECT_TRUE(capture.Contains("CollisionPool::addHull"));
}

TEST(CollisionPool, DestroyedPoolGivesItsNodesBack) {
    PhysicsEngine engine(F(1), 5);
    Body a(0, 0, 2, 2), b(1, 0, 2, 2);
    {
        CollisionPool pool(engine, 0, false);
        pool.addHull(a.hull.get());
        pool.addHull(b.hull.get());
        EXPECT_EQ(engine.GetNodePool().Available(), 3u);
    }
    EXPECT_EQ(engine.GetNodePool().Available(), 5u);
}

TEST(CollisionPool, PrintListWritesEveryNode) {
    PhysicsEngine engine(F(1), 4);
    CollisionPool pool(engine, 0, false);
    Body a(0, 0, 2, 2.5);
    pool.addHull(a.hull.get());
    testing::internal::CaptureStdout();
    mw::printList(const_cast<ProjectedHull*>(pool.GetHead()));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("BEGIN PRINT LIST\n"), 0u);
    EXPECT_NE(out.find("node max position: 0.000000\n\n"), std::string::npos) << "the head";
    EXPECT_NE(out.find("node max position: 1.250000\n\n"), std::string::npos);
    EXPECT_NE(out.find("total nodes: 2\nEND PRINT LIST\n"), std::string::npos);
}

TEST(CollisionPoolMap, DefinitionsInteractionsAndDestruction) {
    PhysicsEngine engine(F(1), 8);
    mw::CollisionPoolMap map(engine);
    CollisionPool* walls = map.AddDefinition("Walls", 0xFF0000FFu, false);
    CollisionPool* player = map.AddDefinition("PlayerBody", 0x00FF00FFu, true);
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(map.AddDefinition("Walls", 0x123456FFu, true), walls);
    EXPECT_EQ(walls->GetDebugColour(), 0xFF0000FFu);
    EXPECT_FALSE(walls->IsYSorted());
    EXPECT_TRUE(player->IsYSorted());
    EXPECT_EQ(map.GetPool(mw::HashString("PlayerBody")), player);
    EXPECT_EQ(map.GetPool(mw::HashString("Nothing")), nullptr);
    EXPECT_EQ(engine.GetPools().size(), 2u);

    map.SetInteraction(mw::HashString("PlayerBody"), mw::HashString("Ghosts"), InteractionType::eResolveAndNotify);
    EXPECT_TRUE(player->GetInteractingPools().empty());
    map.SetInteraction(mw::HashString("PlayerBody"), mw::HashString("Walls"), InteractionType::eResolveAndNotify);
    EXPECT_EQ(player->GetInteractingPools(), (std::vector<CollisionPool*>{walls}));
    EXPECT_EQ(player->GetInteractionTypes()[0], InteractionType::eResolveAndNotify);
    EXPECT_TRUE(walls->GetInteractingPools().empty()) << "one direction only";

    Body body(0, 0, 2, 2);
    walls->addHull(body.hull.get());
    map.Destroy();
    EXPECT_EQ(map.GetPoolCount(), 0u);
    EXPECT_TRUE(engine.GetPools().empty());
    EXPECT_EQ(engine.GetNodePool().Available(), 8u);
}

TEST(CollisionPoolMap, DestroyDuringAStepIsRefused) {
    testsupport::DebugCapture capture;
    PhysicsEngine engine(F(1), 8);
    mw::CollisionPoolMap map(engine);
    map.AddDefinition("Walls", 0, false);
    ActionConstraint destroyer([&] { map.Destroy(); });
    engine.AddConstraint(&destroyer);
    engine.step(1);
    EXPECT_EQ(map.GetPoolCount(), 1u);
    EXPECT_EQ(engine.GetPools().size(), 1u);
    EXPECT_TRUE(capture.Contains("CollisionPoolMap::Destroy"));
    engine.RemoveConstraint(&destroyer);
}

// A map destroyed during a step leaves its pools to the step, which frees them when it
// ends: every node comes back.
TEST(CollisionPoolMap, DestroyedDuringAStepFreesItsPoolsAfterIt) {
    testsupport::DebugCapture capture;
    PhysicsEngine engine(F(1), 8);
    std::unique_ptr<mw::CollisionPoolMap> map(new mw::CollisionPoolMap(engine));
    CollisionPool* walls = map->AddDefinition("Walls", 0, false);
    walls->interactsWith(*walls, InteractionType::eNotify);
    Body a(0, 0, 4, 4), b(1, 0, 4, 4);
    walls->addHull(a.hull.get());
    walls->addHull(b.hull.get());
    ActionConstraint destroyer([&] { map.reset(); });
    engine.AddConstraint(&destroyer);
    engine.step(1);
    EXPECT_FALSE(map);
    EXPECT_TRUE(engine.GetPools().empty());
    EXPECT_EQ(engine.GetNodePool().Available(), 8u);
    EXPECT_TRUE(capture.Contains("CollisionPoolMap::~CollisionPoolMap"));
    engine.RemoveConstraint(&destroyer);
}
