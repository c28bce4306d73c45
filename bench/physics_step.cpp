// Physics hot paths: integrating a scene's particles, the separating-axis tests per pair
// of hull kinds, and the full pair test with resolution. Run by hand; asserts nothing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/RTTIBase.h"
#include "engine/physics/CircleHull.h"
#include "engine/physics/CollisionDetector.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/physics/PolyHull.h"
#include "engine/physics/RectangleHull.h"
#include "engine/physics/RotateRectHull.h"

namespace {

using mw::FixedPoint;
using mw::Vector2;
using mw::Vector3;

struct Owner : mw::RTTIBase {};

FixedPoint Draw(std::mt19937& rng, double lo, double hi) {
    return FixedPoint(lo + (hi - lo) * (rng() % 10000) / 10000.0);
}

// Hull pairs close enough that most overlap, so every test runs its full course.
struct PairSet {
    std::vector<std::unique_ptr<mw::Particle>> particles;
    std::vector<std::unique_ptr<mw::AbstractHull>> first;
    std::vector<std::unique_ptr<mw::AbstractHull>> second;
    std::vector<std::unique_ptr<Owner>> owners;

    template <typename MakeA, typename MakeB>
    PairSet(std::size_t count, MakeA makeA, MakeB makeB) {
        std::mt19937 rng(42);
        for (std::size_t i = 0; i < count; ++i) {
            first.emplace_back(makeA(Place(rng, 0), rng));
            second.emplace_back(makeB(Place(rng, 3), rng));
        }
    }

    mw::Particle* Place(std::mt19937& rng, double offset) {
        particles.emplace_back(new mw::Particle());
        mw::Particle* p = particles.back().get();
        p->m_CurrentPosition = Vector3(Draw(rng, offset - 2, offset + 2), Draw(rng, -2, 2), FixedPoint());
        p->m_PreviousPosition = p->m_CurrentPosition;
        return p;
    }
};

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
    const FixedPoint h = r * FixedPoint(0.866);
    const FixedPoint half = r * FixedPoint(0.5);
    const std::vector<Vector2> points = {Vector2(r, FixedPoint()), Vector2(half, h),  Vector2(-half, h),
                                         Vector2(-r, FixedPoint()), Vector2(-half, -h), Vector2(half, -h)};
    return new mw::PolyHull(p, points, FixedPoint(), FixedPoint(), nullptr, nullptr, FixedPoint(1));
}

const std::size_t kPairs = 1024;

template <mw::AbstractHull* (*MakeA)(mw::Particle*, std::mt19937&), mw::AbstractHull* (*MakeB)(mw::Particle*, std::mt19937&)>
void BM_ShapeTest(benchmark::State& state) {
    PairSet set(kPairs, MakeA, MakeB);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPairs; ++i) {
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
        set.first[i]->m_pOwner = set.owners.back().get();
    }
    std::vector<Vector3> start;
    for (const auto& p : set.particles) start.push_back(p->m_CurrentPosition);
    alignas(16) static unsigned char poolTag[16];
    mw::CollisionPool& pool = *reinterpret_cast<mw::CollisionPool*>(poolTag);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPairs; ++i) {
            mw::CollisionDetector::test(*set.first[i], *set.second[i], pool, pool, mw::InteractionType::eResolve);
        }
        state.PauseTiming();
        for (std::size_t i = 0; i < set.particles.size(); ++i) {
            set.particles[i]->m_CurrentPosition = start[i];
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
    for (mw::Particle& p : particles) engine.AddParticle(&p);
    for (auto _ : state) {
        engine.m_GlobalForce = Vector3(FixedPoint(), FixedPoint(0.25), FixedPoint());
        engine.step(1);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_EngineStep)->Arg(100)->Arg(2000);

} // namespace
