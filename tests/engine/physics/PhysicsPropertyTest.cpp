// Properties of detection and resolution that hold whatever the numbers, checked on
// seeded random pairs and scenes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/hulls/AbstractHull.h"
#include "engine/physics/hulls/CircleHull.h"
#include "engine/physics/collision/CollisionDetector.h"
#include "engine/physics/collision/CollisionResolver.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/physics/hulls/PolyHull.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "engine/physics/hulls/RotateRectHull.h"
#include "engine/physics/hulls/SpringRectangleHull.h"
#include "engine/physics/hulls/TumbleRectangleHull.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physicstest;
using mw::AbstractHull;
using mw::CollisionDetector;
using mw::CollisionInfo;
using mw::FixedPoint;
using mw::InteractionType;
using mw::Particle;
using mw::Vector2;
using mw::Vector3;

namespace {

// mt19937's sequence is fixed by the standard; the mapping to ranges is our own.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : m_Engine(seed) {}
    // A 16.16 value from lo to hi, on a grid of 1/256.
    FixedPoint Real(double lo, double hi) {
        // Shifting a raw 16.16 value right by 8 counts it in steps of 1/256. For Real(0, 0.5) the
        // low end is 0 and the span 128, so the draw is 0 to 128 and, times 256, raw 0 to 32768;
        // the + 1 further down makes hi itself possible. lo must not exceed hi. The product of two
        // such values is a whole number of raw units, so multiplying them loses nothing.
        const std::int32_t loRaw = F(lo).Raw() >> 8;
        const std::int32_t span = (F(hi).Raw() >> 8) - loRaw;
        return FixedPoint::FromRaw((loRaw + static_cast<std::int32_t>(m_Engine() % static_cast<std::uint32_t>(span + 1))) * 256);
    }
    // From 0 to n - 1; n must be positive, as it is the divisor.
    int Int(int n) { return static_cast<int>(m_Engine() % static_cast<std::uint32_t>(n)); }
    // A point in the square of half-side extent around the origin, with z 0.
    Vector3 Point(double extent) { return Vector3(Real(-extent, extent), Real(-extent, extent), FixedPoint()); }

private:
    // Each draw advances this state, so a draw added or dropped in a test changes the later values
    // of that test, and with them the counts checked at its end.
    std::mt19937 m_Engine;
};

// Widened before the sign is turned: the negative of the lowest 32-bit value does not fit in 32
// bits.
std::int64_t AbsRaw(FixedPoint v) { return v.Raw() < 0 ? -static_cast<std::int64_t>(v.Raw()) : v.Raw(); }

// A convex polygon: a regular-ish shape with corners on a circle, counter-clockwise in a
// y-up frame so its normals point outwards.
std::vector<Vector2> RandomPolygon(Dice& dice) {
    const int corners = 3 + dice.Int(4);
    const double radius = dice.Real(1, 6).ToDouble();
    std::vector<Vector2> points;
    for (int i = 0; i < corners; ++i) {
        const double angle = 2.0 * 3.14159265358979 * i / corners;
        // Rounding to 16.16 can shift the corners slightly, which is why the shape is not quite
        // regular.
        points.push_back(Vector2(FixedPoint(radius * std::cos(angle)), FixedPoint(radius * std::sin(angle))));
    }
    return points;
}

// Hulls without owner count as one owner and never collide with each other.
struct Owner : mw::RTTIBase {};

// The hull points to the particles and the owner, so it is declared last and destroyed first. The
// members live on the heap, so moving a Body into a vector leaves those pointers, and the ones
// handed to the engine, valid.
struct Body {
    std::unique_ptr<Owner> owner{new Owner()};
    std::unique_ptr<Particle> particle;
    std::unique_ptr<Particle> second;  // tumble and spring rectangles span two
    std::unique_ptr<AbstractHull> hull;
};

// kShapeCount must stay last: Scene uses it as the number of shapes to draw from.
enum Shape { kBox, kTurnedBox, kCircle, kPolygon, kTumble, kSpring, kShapeCount };

// Builds a hull at rest, since both positions start at the same point; sizes, restitution and
// friction come from the dice. Mass, fixed flag and speed are left to the caller.
Body MakeBody(Dice& dice, Shape shape, const Vector3& at) {
    Body body;
    body.particle.reset(new Particle());
    body.particle->m_CurrentPosition = at;
    body.particle->m_PreviousPosition = at;
    // Drawn for every shape, before its sizes. Two restitutions of up to 0.5 add up to at most 1.
    const FixedPoint e = dice.Real(0, 0.5);
    const FixedPoint f = dice.Real(0, 1);
    switch (shape) {
    case kBox:
        body.hull.reset(new mw::RectangleHull(body.particle.get(), dice.Real(1, 10), dice.Real(1, 10), e, f, nullptr,
                                              nullptr, F(1)));
        break;
    case kTurnedBox: {
        mw::RotateRectHull* r = new mw::RotateRectHull(body.particle.get(), dice.Real(1, 10), dice.Real(1, 10), e, f,
                                                       nullptr, nullptr, F(1));
        r->setAxes(dice.Real(-3, 3));
        body.hull.reset(r);
        break;
    }
    case kCircle:
        body.hull.reset(new mw::CircleHull(body.particle.get(), dice.Real(0.5, 6), e, f, nullptr, nullptr, F(1)));
        break;
    case kPolygon:
        body.hull.reset(new mw::PolyHull(body.particle.get(), RandomPolygon(dice), e, f, nullptr, nullptr, F(1)));
        break;
    case kTumble:
    case kSpring: {
        // The second particle lies within 6 units of the first on x and on y, and is at rest as
        // well.
        body.second.reset(new Particle());
        body.second->m_CurrentPosition = at + Vector3(dice.Real(-6, 6), dice.Real(-6, 6), FixedPoint());
        body.second->m_PreviousPosition = body.second->m_CurrentPosition;
        if (shape == kTumble) {
            body.hull.reset(new mw::TumbleRectangleHull(body.particle.get(), body.second.get(), dice.Real(2, 12),
                                                        dice.Real(1, 4), e, f, nullptr, nullptr, F(1)));
        } else {
            body.hull.reset(new mw::SpringRectangleHull(body.particle.get(), body.second.get(), dice.Real(1, 4), e, f,
                                                        nullptr, nullptr, F(1)));
        }
        break;
    }
    // Leaves the hull empty, which the lines after the switch would dereference: a new Shape needs
    // its own case.
    default:
        break;
    }
    body.hull->m_pOwner = body.owner.get();
    // Brought up to date here because ResolvedPairsNoLongerOverlap calls collide on the new hulls
    // straight away.
    body.hull->update();
    return body;
}

// Whatever overlap is left between a and b, seen from a.
std::int64_t ResidualOverlap(AbstractHull& a, AbstractHull& b) {
    // Resolution has moved the particles, so both hulls are refreshed before they are measured.
    a.update();
    b.update();
    const CollisionInfo info = b.collide(a);
    // A pair that is apart counts as 0. The size of the depth matters here, not its sign.
    return info.m_bValid ? AbsRaw(info.m_Depth) : 0;
}

// All pairs, as a pool interacting with itself would hand them over.
struct Scene {
    explicit Scene(std::uint32_t seed) : engine(F(1), 0) {
        Dice dice(seed);
        for (int i = 0; i < 24; ++i) {
            Body body = MakeBody(dice, static_cast<Shape>(dice.Int(kShapeCount)), dice.Point(25));
            body.particle->m_Mass = dice.Real(0.5, 4);
            // About one body in four is fixed. Mass, fixed flag and speed go to the first
            // particle; a second one keeps its defaults.
            body.particle->m_bFixed = dice.Int(4) == 0;
            if (!body.particle->m_bFixed) SetVelocity(*body.particle, Vector3(dice.Real(-2, 2), dice.Real(-2, 2), F(0)));
            engine.AddParticle(body.particle.get());
            if (body.second) engine.AddParticle(body.second.get());
            bodies.push_back(std::move(body));
        }
    }

    void Step() {
        // step() uses up the global force, so gravity is set again each time.
        engine.m_GlobalForce = V3(0, 0.25);
        engine.step(1);
        // The hulls follow once the particles have moved and before the first pair is tested.
        for (Body& body : bodies) body.hull->update();
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            // Starting at i + 1 visits each pair once, 24 * 23 / 2 = 276 pairs, and no body
            // against itself. Pairs are resolved as they are met, so their order affects the
            // outcome.
            for (std::size_t j = i + 1; j < bodies.size(); ++j) {
                CollisionDetector::test(*bodies[i].hull, *bodies[j].hull, TestPool(0), TestPool(0),
                                        InteractionType::eResolveAndNotify);
            }
        }
    }

    // Raw integers, six per particle. The previous position is included because the speed is in
    // it: equal snapshots mean equal motion, not just equal places.
    std::vector<std::int32_t> Snapshot() const {
        std::vector<std::int32_t> raw;
        for (const Body& body : bodies) {
            for (const Particle* p : {body.particle.get(), body.second.get()}) {
                if (!p) continue;
                for (const Vector3* v : {&p->m_CurrentPosition, &p->m_PreviousPosition}) {
                    raw.push_back(v->x.Raw());
                    raw.push_back(v->y.Raw());
                    raw.push_back(v->z.Raw());
                }
            }
        }
        return raw;
    }

    mw::PhysicsEngine engine;
    std::vector<Body> bodies;
};

} // namespace

// Compares exactly, so a normal rounded to just short of 1 counts as slanted and gets the wider
// bound.
bool AxisAligned(const Vector3& n) {
    const FixedPoint one(1);
    return (n.y == FixedPoint() && (n.x == one || n.x == -one)) || (n.x == FixedPoint() && (n.y == one || n.y == -one));
}

// After resolution the pair touches. Projections round their products down, so a
// touching pair measured on a rounded axis (any but x and y) reads up to 2 raw units
// apart or into each other, before and after the move: 4 raw units in all. On x and y
// every product is exact and only the correction's own rounding is left.
TEST(PhysicsProperties, ResolvedPairsNoLongerOverlap) {
    Dice dice(20240611);
    // The shapes that hang on one particle; the two that span a pair are left to Scene.
    const Shape shapes[] = {kBox, kTurnedBox, kCircle, kPolygon};
    int collided = 0;
    int onAxes = 0;
    for (int round = 0; round < 3000; ++round) {
        const Shape sa = shapes[dice.Int(4)];
        const Shape sb = shapes[dice.Int(4)];
        Body a = MakeBody(dice, sa, dice.Point(4));
        Body b = MakeBody(dice, sb, dice.Point(4));
        a.particle->m_Mass = dice.Real(0.5, 4);
        b.particle->m_Mass = dice.Real(0.5, 4);
        SetVelocity(*a.particle, dice.Point(2));
        // 1 fixes a, 2 fixes b, 0 and 3 leave both free. Both fixed cannot come up, as then
        // nothing could move to end the overlap.
        const int fixedSide = dice.Int(4);
        a.particle->m_bFixed = fixedSide == 1;
        b.particle->m_bFixed = fixedSide == 2;
        // Looked at before resolving: it filters out the pairs that are apart and tells which
        // bound applies to this normal.
        const CollisionInfo found = b.hull->collide(*a.hull);
        if (!found.m_bValid) continue;
        ++collided;
        const bool exactAxis = AxisAligned(found.m_Normal);
        onAxes += exactAxis ? 1 : 0;
        CollisionDetector::test(*a.hull, *b.hull, TestPool(0), TestPool(1), InteractionType::eResolve);
        EXPECT_LE(ResidualOverlap(*a.hull, *b.hull), exactAxis ? 2 : 4)
            << "round " << round << ", shapes " << sa << " and " << sb << ", depth " << found.m_Depth.ToDouble();
    }
    // Without these counts the test would pass even if almost no round reached the check above.
    EXPECT_GT(collided, 1000) << "the dice should make most pairs collide";
    EXPECT_GT(onAxes, 200);
}

// Frictions 0 give the friction factor 1.0: only the normal parts are exchanged.
TEST(PhysicsProperties, MomentumIsConservedWhenSlidingIsKept) {
    Dice dice(7);
    std::int64_t worst = 0;
    for (int round = 0; round < 2000; ++round) {
        Particle pa = At(0, 0);
        Particle pb = At(3, 0);
        pa.m_Mass = dice.Real(0.25, 8);
        pb.m_Mass = dice.Real(0.25, 8);
        SetVelocity(pa, dice.Point(4));
        SetVelocity(pb, dice.Point(4));
        mw::CircleHull a(&pa, F(2), dice.Real(0, 0.5), F(0), nullptr, nullptr, F(1));
        mw::CircleHull b(&pb, F(2), dice.Real(0, 0.5), F(0), nullptr, nullptr, F(1));
        Vector3 n;
        // No direction can be taken from a zero vector, which the grid can produce, so such a
        // round is skipped.
        if (!dice.Point(1).safeNormalize(n)) continue;
        const Vector3 before = pa.GetVelocity() * pa.m_Mass + pb.GetVelocity() * pb.m_Mass;
        mw::CollisionResolver::resolve(a, b, n, dice.Real(-1, 1));
        const Vector3 after = pa.GetVelocity() * pa.m_Mass + pb.GetVelocity() * pb.m_Mass;
        // Keeps the largest error of the run, so a failure shows how far off the worst round was.
        worst = std::max(worst, std::max(AbsRaw(after.x - before.x), AbsRaw(after.y - before.y)));
    }
    // Speeds up to 6 units and masses up to 8: a few raw units of rounding per velocity
    // component, weighted by the mass.
    EXPECT_LE(worst, 32);
}

TEST(PhysicsProperties, EqualMassesWithFullRestitutionExchangeNormalVelocities) {
    Dice dice(11);
    const Vector3 axes[] = {V3(1, 0), V3(-1, 0), V3(0, 1), V3(0, -1)};
    std::int64_t worstOnAxes = 0;
    std::int64_t worst = 0;
    for (int round = 0; round < 2000; ++round) {
        Particle pa = At(0, 0);
        Particle pb = At(3, 0);
        const FixedPoint mass = dice.Real(0.25, 8);
        pa.m_Mass = mass;
        pb.m_Mass = mass;
        SetVelocity(pa, dice.Point(4));
        SetVelocity(pb, dice.Point(4));
        // 0.5 on each side together make full restitution. With va (3, 1), vb (-1, 2) and n (1,
        // 0), a should leave with (-1, 1) and b with (3, 2).
        mw::CircleHull a(&pa, F(2), F(0.5), F(0), nullptr, nullptr, F(1));
        mw::CircleHull b(&pb, F(2), F(0.5), F(0), nullptr, nullptr, F(1));
        // Even rounds use an exact axis, odd rounds a random direction. Their errors are kept
        // apart because projections onto a slanted normal are rounded more.
        const bool onAxis = round % 2 == 0;
        Vector3 n = axes[dice.Int(4)];
        if (!onAxis && !dice.Point(1).safeNormalize(n)) continue;
        const Vector3 va = pa.GetVelocity();
        const Vector3 vb = pb.GetVelocity();
        // The expected speeds contain no depth, so correcting the overlap must shift current and
        // previous position alike.
        mw::CollisionResolver::resolve(a, b, n, dice.Real(-1, 1));
        // Normal parts exchanged, sliding parts kept.
        const Vector3 expectedA = vb.project(n) + (va - va.project(n));
        const Vector3 expectedB = va.project(n) + (vb - vb.project(n));
        const std::int64_t error =
            std::max({AbsRaw(pa.GetVelocity().x - expectedA.x), AbsRaw(pa.GetVelocity().y - expectedA.y),
                      AbsRaw(pb.GetVelocity().x - expectedB.x), AbsRaw(pb.GetVelocity().y - expectedB.y)});
        (onAxis ? worstOnAxes : worst) = std::max(onAxis ? worstOnAxes : worst, error);
    }
    EXPECT_LE(worstOnAxes, 1);
    EXPECT_LE(worst, 4);
}

TEST(PhysicsProperties, FixedParticlesNeverMove) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        Scene scene(seed);
        // Start positions of the fixed bodies, taken before the first step and later compared
        // without a tolerance.
        std::vector<std::pair<const Particle*, Vector3>> fixed;
        for (const Body& body : scene.bodies) {
            if (body.particle->m_bFixed) fixed.push_back({body.particle.get(), body.particle->m_CurrentPosition});
        }
        // A seed that gave no fixed body would leave nothing to check.
        ASSERT_FALSE(fixed.empty());
        for (int step = 0; step < 300; ++step) scene.Step();
        for (const auto& f : fixed) {
            EXPECT_EQ(f.first->m_CurrentPosition, f.second) << "seed " << seed;
            EXPECT_TRUE(f.first->m_bFixed);
        }
    }
}

TEST(PhysicsProperties, TwoRunsAreBitIdentical) {
    // Both scenes are stepped by turns in one process, so state they share, such as the static
    // pools of TestPool, would show as a difference if it influenced the result.
    Scene first(99);
    Scene second(99);
    for (int step = 0; step < 300; ++step) {
        first.Step();
        second.Step();
    }
    EXPECT_EQ(first.Snapshot(), second.Snapshot());
}
