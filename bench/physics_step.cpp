// Physics hot paths: integrating a scene's particles, the separating-axis tests per pair
// of hull kinds, the full pair test with resolution, and whole steps of a scene of N
// boxes falling into a box, found by the pools' sweep and by a test of every pair. Run by
// hand; asserts nothing.
#include "BenchReport.h"
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/RTTIBase.h"
#include "engine/physics/AbstractConstraint.h"
#include "engine/physics/CircleHull.h"
#include "engine/physics/CollisionDetector.h"
#include "engine/physics/CollisionPool.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/physics/PolyHull.h"
#include "engine/physics/RectangleHull.h"
#include "engine/physics/RotateRectHull.h"

namespace {

using mw::FixedPoint;
using mw::Vector2;
using mw::Vector3;

// Carries no state of its own; it only gives hulls something to point to as their owner. The hulls
// of BM_ShapeTest go without one.
struct Owner : mw::RTTIBase {};

// Picks one of 10,000 even steps from lo up to, but not including, hi, before rounding to fixed
// point. With lo 2 and hi 8, a remainder of 5000 gives 2 + 6 * 5000 / 10000 = 5.
FixedPoint Draw(std::mt19937& rng, double lo, double hi) {
    return FixedPoint(lo + (hi - lo) * (rng() % 10000) / 10000.0);
}

// Hull pairs close enough that most overlap, so every test runs its full course.
struct PairSet {
    // Particles come in pairs: 2i belongs to first[i], 2i + 1 to second[i]. The hulls are built on
    // raw pointers to them, so this member stays declared ahead of the hulls and is destroyed
    // after them.
    std::vector<std::unique_ptr<mw::Particle>> particles;
    std::vector<std::unique_ptr<mw::AbstractHull>> first;
    std::vector<std::unique_ptr<mw::AbstractHull>> second;
    std::vector<std::unique_ptr<Owner>> owners;

    template <typename MakeA, typename MakeB>
    PairSet(std::size_t count, MakeA makeA, MakeB makeB) {
        // A fixed seed, so repeated runs of one build time the same shapes at the same places.
        std::mt19937 rng(42);
        for (std::size_t i = 0; i < count; ++i) {
            first.emplace_back(makeA(Place(rng, 0), rng));
            // The second hull's x is centred 3 units to the right: the first lies within -2 to 2,
            // the second within 1 to 5, both with y within -2 to 2.
            second.emplace_back(makeB(Place(rng, 3), rng));
        }
    }

    mw::Particle* Place(std::mt19937& rng, double offset) {
        particles.emplace_back(new mw::Particle());
        mw::Particle* p = particles.back().get();
        p->m_CurrentPosition = Vector3(Draw(rng, offset - 2, offset + 2), Draw(rng, -2, 2), FixedPoint());
        // Under Verlet integration the gap between the two positions is the velocity, so equal
        // positions mean a particle at rest.
        p->m_PreviousPosition = p->m_CurrentPosition;
        return p;
    }
};

// Like the other makers, returns a new hull that the caller must own; PairSet puts it straight
// into a unique_ptr.
mw::AbstractHull* Box(mw::Particle* p, std::mt19937& rng) {
    return new mw::RectangleHull(p, Draw(rng, 2, 8), Draw(rng, 2, 8), FixedPoint(), FixedPoint(), nullptr, nullptr,
                                 FixedPoint(1));
}

mw::AbstractHull* TurnedBox(mw::Particle* p, std::mt19937& rng) {
    mw::RotateRectHull* r = new mw::RotateRectHull(p, Draw(rng, 2, 8), Draw(rng, 2, 8), FixedPoint(), FixedPoint(),
                                                   nullptr, nullptr, FixedPoint(1));
    r->setAxes(Draw(rng, -3, 3));
    return r;
}

mw::AbstractHull* Circle(mw::Particle* p, std::mt19937& rng) {
    return new mw::CircleHull(p, Draw(rng, 1, 4), FixedPoint(), FixedPoint(), nullptr, nullptr, FixedPoint(1));
}

mw::AbstractHull* Hexagon(mw::Particle* p, std::mt19937& rng) {
    const FixedPoint r = Draw(rng, 2, 4);
    // The corners lie at multiples of 60 degrees on a circle of radius r: 0.5 is the cosine of 60
    // degrees and 0.866 its rounded sine. For r = 2 they start (2, 0), (1, 1.732), (-1, 1.732) and
    // go round the outline in order.
    const FixedPoint h = r * FixedPoint(0.866);
    const FixedPoint half = r * FixedPoint(0.5);
    const std::vector<Vector2> points = {Vector2(r, FixedPoint()), Vector2(half, h),  Vector2(-half, h),
                                         Vector2(-r, FixedPoint()), Vector2(-half, -h), Vector2(half, -h)};
    return new mw::PolyHull(p, points, FixedPoint(), FixedPoint(), nullptr, nullptr, FixedPoint(1));
}

const std::size_t kPairs = 1024;

// The makers are template arguments, so each pair of kinds becomes a benchmark of its own, with
// the kinds in its name.
template <mw::AbstractHull* (*MakeA)(mw::Particle*, std::mt19937&), mw::AbstractHull* (*MakeB)(mw::Particle*, std::mt19937&)>
void BM_ShapeTest(benchmark::State& state) {
    PairSet set(kPairs, MakeA, MakeB);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPairs; ++i) {
            // The call is made on the second kind with the first as argument, so <Box, Circle>
            // times a circle's collide given a box. DoNotOptimize keeps the compiler from dropping
            // the unused result.
            benchmark::DoNotOptimize(set.second[i]->collide(*set.first[i]));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPairs));
}

BENCHMARK_TEMPLATE(BM_ShapeTest, Box, Box);
BENCHMARK_TEMPLATE(BM_ShapeTest, TurnedBox, TurnedBox);
BENCHMARK_TEMPLATE(BM_ShapeTest, Box, Circle);
BENCHMARK_TEMPLATE(BM_ShapeTest, Circle, Circle);
BENCHMARK_TEMPLATE(BM_ShapeTest, Circle, Hexagon);
BENCHMARK_TEMPLATE(BM_ShapeTest, Box, Hexagon);
BENCHMARK_TEMPLATE(BM_ShapeTest, Hexagon, Hexagon);

// The whole pair test: filters, shape test, records and resolution. Positions are put
// back each round so every round resolves the same overlaps.
void BM_PairTestWithResolution(benchmark::State& state) {
    PairSet set(kPairs, Box, Circle);
    for (std::size_t i = 0; i < kPairs; ++i) {
        set.owners.emplace_back(new Owner());
        // Only the first hull of each pair gets an owner; the second keeps the null its maker
        // passed.
        set.first[i]->m_pOwner = set.owners.back().get();
    }
    std::vector<Vector3> start;
    for (const auto& p : set.particles) start.push_back(p->m_CurrentPosition);
    mw::PhysicsEngine engine(FixedPoint(1), 0);
    // No hull is added to this pool and the engine never steps; the pool is there only to be
    // passed to the detector for both sides.
    mw::CollisionPool pool(engine, 0, false);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPairs; ++i) {
            // Each hull belongs to one pair only, so resolving one pair does not move the hulls of
            // another within a round.
            mw::CollisionDetector::test(*set.first[i], *set.second[i], pool, pool, mw::InteractionType::eResolve);
        }
        state.PauseTiming();
        for (std::size_t i = 0; i < set.particles.size(); ++i) {
            set.particles[i]->m_CurrentPosition = start[i];
            // Both positions must go back: restoring only the current one would leave a velocity
            // for the next round.
            set.particles[i]->m_PreviousPosition = start[i];
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPairs));
}
BENCHMARK(BM_PairTestWithResolution);

// A scene's particle step: global force, Verlet integration, deferred queues.
void BM_EngineStep(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    mw::PhysicsEngine engine(FixedPoint(1), 825);
    std::vector<mw::Particle> particles(count);
    // The engine is given addresses inside the vector, so the vector must not grow after this
    // loop.
    for (mw::Particle& p : particles) engine.AddParticle(&p);
    for (auto _ : state) {
        // Set before each step, as FallingBoxes::Step does. The particles are not put back and no
        // pool is added, so they run on freely from one iteration to the next.
        engine.m_GlobalForce = Vector3(FixedPoint(), FixedPoint(0.25), FixedPoint());
        engine.step(1);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_EngineStep)->Arg(100)->Arg(2000);

// The values travel as the benchmark's second argument and are cast back in BM_StepFallingIntoBox.
enum PairSearch { kSweep = 0, kYSortedSweep = 1, kEveryPair = 2 };

// Tests every pair of bodies, and every body against every wall, once per iteration of
// the step: the work the sweep avoids.
class EveryPairTest : public mw::AbstractConstraint {
public:
    // Keeps references, not copies, so the lists and the pool must outlive it. It constrains no
    // particles of its own and serves to have the engine call resolve.
    EveryPairTest(std::vector<mw::AbstractHull*>& bodies, std::vector<mw::AbstractHull*>& walls, mw::CollisionPool& pool)
        : AbstractConstraint(nullptr, nullptr, FixedPoint()), m_Bodies(bodies), m_Walls(walls), m_Pool(pool) {}

    void resolve() override {
        for (std::size_t i = 0; i < m_Bodies.size(); ++i) {
            // Starting at i + 1 takes each pair once and no body with itself. With three walls,
            // 100 bodies make 4950 + 300 = 5250 tests, and 5000 make 12,512,500.
            for (std::size_t j = i + 1; j < m_Bodies.size(); ++j) {
                mw::CollisionDetector::test(*m_Bodies[i], *m_Bodies[j], m_Pool, m_Pool, mw::InteractionType::eResolve);
            }
            for (mw::AbstractHull* wall : m_Walls) {
                mw::CollisionDetector::test(*m_Bodies[i], *wall, m_Pool, m_Pool, mw::InteractionType::eResolve);
            }
        }
    }

private:
    std::vector<mw::AbstractHull*>& m_Bodies;
    std::vector<mw::AbstractHull*>& m_Walls;
    mw::CollisionPool& m_Pool;
};

// N boxes of 4 to 8 units scattered over the upper half of an open box about 12 units
// wide per square root of N, falling under gravity; the same density at every N.
struct FallingBoxes {
    std::vector<std::unique_ptr<Owner>> owners;
    std::vector<std::unique_ptr<mw::Particle>> particles;
    std::vector<std::unique_ptr<mw::AbstractHull>> hulls;
    std::vector<mw::AbstractHull*> bodies;
    std::vector<mw::AbstractHull*> walls;
    // The pools take the engine in their constructors, and members are built in declaration order,
    // so it must stay ahead of them.
    mw::PhysicsEngine engine;
    mw::CollisionPool level;
    mw::CollisionPool pool;
    std::unique_ptr<EveryPairTest> everyPair;
    std::vector<Vector3> current;
    std::vector<Vector3> previous;

    FallingBoxes(std::size_t count, PairSearch search)
        : engine(FixedPoint(1), static_cast<unsigned>(count + 16)),
          level(engine, 0xFFFFFFFFu, false),
          pool(engine, 0xFF0000FFu, search == kYSortedSweep) {
        std::mt19937 rng(7);
        // For 100 boxes the side is 12 * 10 + 20 = 140.
        const double side = 12.0 * std::sqrt(static_cast<double>(count)) + 20;
        // y grows downwards, as the positive force shows. Measured about their centres, the walls
        // have their inner faces at 0 and side, and their extra length closes the corners. Nothing
        // closes the top.
        AddWall(side / 2, side + 5, side + 20, 10);  // floor
        AddWall(-5, side / 2, 10, side + 20);        // left
        AddWall(side + 5, side / 2, 10, side + 20);  // right
        for (std::size_t i = 0; i < count; ++i) {
            mw::Particle* p = NewParticle(Draw(rng, 5, side - 5), Draw(rng, 5, side / 2), false);
            // Only the boxes' particles join the engine; AddWall leaves the walls' out and marks
            // them fixed.
            engine.AddParticle(p);
            owners.emplace_back(new Owner());
            hulls.emplace_back(new mw::RectangleHull(p, Draw(rng, 4, 8), Draw(rng, 4, 8), FixedPoint(), FixedPoint(0.5),
                                                     nullptr, owners.back().get(), FixedPoint(1)));
            bodies.push_back(hulls.back().get());
            pool.addHull(hulls.back().get());
        }
        engine.AddPool(&level);
        engine.AddPool(&pool);
        // The pool is paired with itself for box against box and with level for box against wall;
        // no interaction is asked for between walls.
        pool.interactsWith(pool, mw::InteractionType::eResolve);
        pool.interactsWith(level, mw::InteractionType::eResolve);
        // Until the lowest bodies reach the floor, with the sweep whatever the search
        // measured (a test of every pair would take minutes at 5,000).
        const int fall = static_cast<int>(std::sqrt(4.0 * side)) + 5;
        // From rest, 0.25 per step squared covers about 0.125 * t * t, and the lowest boxes start
        // about side / 2 above the floor, which gives t = sqrt(4 * side). For a side of 140 that
        // is 23, plus 5 steps more.
        for (int i = 0; i < fall; ++i) Step();
        if (search == kEveryPair) {
            // Without this the sweep would still run beside the exhaustive test. The pool object
            // stays alive because EveryPairTest passes it to the detector.
            engine.RemovePool(&level);
            engine.RemovePool(&pool);
            everyPair.reset(new EveryPairTest(bodies, walls, pool));
            engine.AddConstraint(everyPair.get());
        }
        // Saved only after the fall, in the order of particles, which Rewind relies on.
        for (const auto& p : particles) {
            current.push_back(p->m_CurrentPosition);
            previous.push_back(p->m_PreviousPosition);
        }
    }

    void Step() {
        engine.m_GlobalForce = Vector3(FixedPoint(), FixedPoint(0.25), FixedPoint());
        engine.step(1);
    }

    void Rewind() {
        for (std::size_t i = 0; i < particles.size(); ++i) {
            particles[i]->m_CurrentPosition = current[i];
            // The previous position differs from the current one here, so putting back both
            // restores the falling speed as well as the place.
            particles[i]->m_PreviousPosition = previous[i];
        }
    }

    // The particle stays owned by the scene; the returned pointer remains valid as the vector
    // grows, since only the unique_ptrs move.
    mw::Particle* NewParticle(FixedPoint x, FixedPoint y, bool fixed) {
        particles.emplace_back(new mw::Particle());
        mw::Particle* p = particles.back().get();
        p->m_CurrentPosition = Vector3(x, y, FixedPoint());
        p->m_PreviousPosition = p->m_CurrentPosition;
        p->m_bFixed = fixed;
        return p;
    }

    void AddWall(double x, double y, double w, double h) {
        mw::Particle* p = NewParticle(FixedPoint(x), FixedPoint(y), true);
        owners.emplace_back(new Owner());
        hulls.emplace_back(new mw::RectangleHull(p, FixedPoint(w), FixedPoint(h), FixedPoint(), FixedPoint(0.5), nullptr,
                                                 owners.back().get(), FixedPoint(1)));
        walls.push_back(hulls.back().get());
        level.addHull(hulls.back().get());
    }
};

// One step of the scene (global force, integration, pair search and resolution, one
// iteration), always from the same state.
void BM_StepFallingIntoBox(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    // Building the scene includes the whole fall, so it stays outside the timed loop.
    FallingBoxes scene(count, static_cast<PairSearch>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        scene.Rewind();
        state.ResumeTiming();
        scene.Step();
    }
    // The rate reported is boxes stepped per second, walls not counted.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    state.SetLabel(state.range(1) == kSweep ? "sweep" : state.range(1) == kYSortedSweep ? "y-sorted sweep" : "every pair");
}
BENCHMARK(BM_StepFallingIntoBox)
    ->ArgNames({"hulls", "search"})
    ->ArgsProduct({{100, 1000, 5000}, {kSweep, kYSortedSweep, kEveryPair}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

// Interleaved repetitions, medians (BenchReport.h).
int main(int argc, char** argv) { return benchreport::Run(argc, argv); }
