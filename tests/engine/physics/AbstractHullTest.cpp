/*
 * Checks what the hull base does by itself: its starting state, the answers it takes from its
 * particle, its response to a collision, its notifier list and its enabled flag. A minimal
 * concrete subclass makes the base constructible, and the tests then read and write the hull's
 * public fields directly. A hull holds the address of its particle and of its notifiers, so each
 * test declares those first and they outlive it. The last two tests cover the collision record and
 * the callback that hands it to a listener.
 */
#include "engine/physics/hulls/AbstractHull.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/Particle.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physicstest;
using mw::AbstractHull;
using mw::CollisionInfo;
using mw::CollisionNotifier;
using mw::FixedPoint;
using mw::InteractionType;
using mw::Particle;
using mw::Vector2;
using mw::Vector3;

namespace {

// The base's own behaviour, with the shape operations answered trivially.
class BareHull : public AbstractHull {
public:
    // Leaves the hull without a particle. Tests that start here must call Initialize before asking
    // for anything that depends on a position.
    BareHull() {}
    // Only the particle, the depth and the first notifier vary. No test that uses this constructor
    // reads the two fixed coefficients back.
    BareHull(Particle* p, FixedPoint depth, CollisionNotifier* notifier = nullptr)
        : AbstractHull(p, F(0.25), F(0.5), notifier, nullptr, depth, false) {}
    void Draw(const Vector2&, std::uint32_t) override {}
    // The record is built on the other hull here but on this hull in the three typed forms. The
    // false leaves all four records invalid.
    CollisionInfo collide(AbstractHull& other) override { return CollisionInfo(other, false, InteractionType::eUndecided); }
    CollisionInfo collide(mw::RectangleHull&) override { return CollisionInfo(*this, false, InteractionType::eUndecided); }
    CollisionInfo collide(mw::CircleHull&) override { return CollisionInfo(*this, false, InteractionType::eUndecided); }
    CollisionInfo collide(mw::PolyHull&) override { return CollisionInfo(*this, false, InteractionType::eUndecided); }
    bool intersectsRay(Vector3, Vector3, Vector3&) override { return false; }
};

// Follows m_pNext from the head until null, so one vector comparison checks both membership and
// order. The links live in the notifiers themselves, so a notifier can sit in only one list at a
// time.
std::vector<CollisionNotifier*> ListOf(const AbstractHull& hull) {
    std::vector<CollisionNotifier*> list;
    for (CollisionNotifier* n = hull.m_pNotifiers; n; n = n->m_pNext) list.push_back(n);
    return list;
}

// Stores the address of the record and not a copy, so seen is usable only while the caller's
// record is alive.
class Listener {
public:
    virtual ~Listener() {}
    virtual void OnCollision(const CollisionInfo& info) { seen = &info; }
    const CollisionInfo* seen = nullptr;
    int derivedCalls = 0;
};

// Calls the base version as well, so a test can tell from the two fields that the override ran and
// which record it got.
class DerivedListener : public Listener {
public:
    void OnCollision(const CollisionInfo& info) override {
        Listener::OnCollision(info);
        ++derivedCalls;
    }
};

} // namespace

TEST(AbstractHull, DefaultConstructionIsEnabledChangedAndDeep) {
    const BareHull hull;
    EXPECT_EQ(hull.m_pParticle, nullptr);
    EXPECT_TRUE(hull.m_bEnabled);
    EXPECT_TRUE(hull.m_bChanged);
    EXPECT_FALSE(hull.m_bResolved);
    EXPECT_FALSE(hull.m_bNotifying);
    EXPECT_FALSE(hull.m_bCollideWithSameOwner);
    // With a half depth of 500, a default hull at z 10 would span -490 to 510.
    EXPECT_EQ(hull.m_HalfDepth, F(500));
    EXPECT_EQ(hull.m_Friction, F(0));
    EXPECT_EQ(hull.m_Elasticity, F(0));
    EXPECT_EQ(hull.m_pNotifiers, nullptr);
    EXPECT_EQ(hull.m_pResolveHandler, nullptr);
}

// The base has no outline: left equals right and top equals bottom, all on the particle at (3, 4).
// The width and height of 1 are therefore not the distance between the edges, and the x and y
// projections ignore the position.
TEST(AbstractHull, BaseShapeAnswers) {
    Particle p = At(3, 4, 10);
    BareHull hull(&p, F(3));
    EXPECT_EQ(hull.getPosition(), V3(3, 4, 10));
    EXPECT_EQ(hull.GetProjectionX(), V2(0, 0));
    EXPECT_EQ(hull.GetProjectionY(), V2(0, 0));
    EXPECT_EQ(hull.GetWidth(), F(1));
    EXPECT_EQ(hull.GetHeight(), F(1));
    EXPECT_EQ(hull.GetLeft(), F(3));
    EXPECT_EQ(hull.GetRight(), F(3));
    EXPECT_EQ(hull.GetTop(), F(4));
    EXPECT_EQ(hull.GetBottom(), F(4));
}

TEST(AbstractHull, DepthSlabIsHalfTheDepthRoundedDown) {
    struct Case {
        FixedPoint depth;
        FixedPoint half;
    };
    // The raw cases fix the direction of rounding. Raw 3 halves to 1 and raw -3 to -2, which is
    // towards minus infinity; truncation would give -1.
    const Case cases[] = {{F(3), F(1.5)}, {F(1), F(0.5)}, {FixedPoint::FromRaw(3), FixedPoint::FromRaw(1)},
                          {FixedPoint::FromRaw(-3), FixedPoint::FromRaw(-2)}};
    for (const Case& c : cases) {
        Particle p = At(0, 0, 10);
        BareHull hull(&p, c.depth);
        EXPECT_EQ(hull.m_HalfDepth, c.half) << c.depth.Raw();
    }
    Particle p = At(0, 0, 10);
    BareHull hull(&p, F(3));
    // The slab is the particle's z plus and minus the half depth: 10 - 1.5 and 10 + 1.5.
    EXPECT_EQ(hull.GetProjectionZ(), V2(8.5, 11.5));
}

TEST(AbstractHull, ResolveCollisionSetsPositionAndVelocity) {
    Particle p = At(1, 1);
    // Cleared so that the checks below show whether resolveCollision itself sets it.
    p.m_bMoved = false;
    BareHull hull(&p, F(1));
    // Velocity is stored as the gap between the two positions, so the previous position becomes
    // current minus velocity: (1, 1) - (2, -1) = (-1, 2).
    hull.resolveCollision(V3(0, 0), V3(2, -1), V3(1, 0), F(-1), F(-1));
    EXPECT_EQ(p.m_CurrentPosition, V3(1, 1));
    EXPECT_EQ(p.m_PreviousPosition, V3(-1, 2));
    EXPECT_FALSE(p.m_bMoved) << "a zero offset does not move the particle";

    // The offset moves x from 1 to 1.5. The previous position must follow the moved one, or the
    // offset would show up as velocity.
    hull.resolveCollision(V3(0.5, 0), V3(0, 0), V3(1, 0), F(-1), F(-1));
    EXPECT_EQ(p.m_CurrentPosition, V3(1.5, 1));
    EXPECT_EQ(p.GetVelocity(), V3(0, 0));
    EXPECT_TRUE(p.m_bMoved);
}

TEST(AbstractHull, ResolveCollisionLeavesAFixedParticleAlone) {
    Particle p = At(1, 1);
    // Gives the particle a velocity of (1, 1), so a write to either position would be noticed.
    p.m_PreviousPosition = V3(0, 0);
    p.m_bFixed = true;
    p.m_bMoved = false;
    BareHull hull(&p, F(1));
    hull.resolveCollision(V3(5, 5), V3(9, 9), V3(1, 0), F(-1), F(-1));
    EXPECT_EQ(p.m_CurrentPosition, V3(1, 1));
    EXPECT_EQ(p.m_PreviousPosition, V3(0, 0));
    EXPECT_FALSE(p.m_bMoved);
}

TEST(AbstractHull, NotifierListIsNewestFirst) {
    CollisionNotifier a, b, c, stranger;
    Particle p;
    BareHull hull(&p, F(1));
    hull.AddNotifier(&a);
    hull.AddNotifier(&b);
    hull.AddNotifier(&c);
    EXPECT_EQ(ListOf(hull), (std::vector<CollisionNotifier*>{&c, &b, &a}));
    // Removing a notifier that is not in the list changes nothing.
    hull.RemoveNotifier(&stranger);
    EXPECT_EQ(ListOf(hull), (std::vector<CollisionNotifier*>{&c, &b, &a}));
    // The removals take the middle entry, then the head, then the sole one left. The middle case
    // relinks a neighbour, while the other two have to move m_pNotifiers.
    hull.RemoveNotifier(&b);
    EXPECT_EQ(ListOf(hull), (std::vector<CollisionNotifier*>{&c, &a}));
    hull.RemoveNotifier(&c);
    EXPECT_EQ(ListOf(hull), (std::vector<CollisionNotifier*>{&a}));
    hull.RemoveNotifier(&a);
    EXPECT_EQ(hull.m_pNotifiers, nullptr);
}

// The constructor stores the pointer without touching its m_pNext, so a whole chain can be handed
// over. AddNotifier differs: it links the new entry in front of what the hull already has.
TEST(AbstractHull, ConstructorTakesTheNotifierAsHeadUnchanged) {
    CollisionNotifier tail;
    CollisionNotifier head;
    head.m_pNext = &tail;
    Particle p;
    BareHull hull(&p, F(1), &head);
    EXPECT_EQ(ListOf(hull), (std::vector<CollisionNotifier*>{&head, &tail}));
}

TEST(AbstractHull, InitializeCompletesADefaultHull) {
    CollisionNotifier existing;
    CollisionNotifier added;
    mw::ResolveHandler handler;
    Particle p = At(0, 0, 2);
    BareHull hull;
    hull.AddNotifier(&existing);
    hull.SetResolveHandler(&handler);
    // Each flag is set to the opposite of its default, so the checks can tell a field that
    // Initialize writes from one it leaves.
    hull.m_bResolved = true;
    hull.m_bNotifying = true;
    hull.m_bEnabled = false;
    hull.m_bChanged = false;
    // The notifier is pushed in front of the existing one, but the null handler replaces the one
    // set above. A handler must therefore be set after Initialize to survive it.
    hull.Initialize(&p, F(0.75), F(0.125), &added, nullptr, F(4), true);
    EXPECT_EQ(hull.m_pParticle, &p);
    EXPECT_EQ(hull.m_Elasticity, F(0.75));
    EXPECT_EQ(hull.m_Friction, F(0.125));
    EXPECT_EQ(hull.m_HalfDepth, F(2));
    EXPECT_TRUE(hull.m_bCollideWithSameOwner);
    EXPECT_EQ(ListOf(hull), (std::vector<CollisionNotifier*>{&added, &existing}));
    EXPECT_EQ(hull.m_pResolveHandler, nullptr);
    EXPECT_FALSE(hull.m_bResolved);
    EXPECT_TRUE(hull.m_bNotifying) << "left as it was";
    EXPECT_TRUE(hull.m_bEnabled);
    EXPECT_TRUE(hull.m_bChanged) << "enabling a disabled hull marks it changed";
}

// Only the step from disabled to enabled sets m_bChanged. Repeating the current state or switching
// off leaves it as it was.
TEST(AbstractHull, EnablingMarksChangedButDisablingDoesNot) {
    BareHull hull;
    hull.m_bChanged = false;
    hull.SetEnabled(true);
    EXPECT_FALSE(hull.m_bChanged) << "already enabled";
    hull.SetEnabled(false);
    EXPECT_FALSE(hull.IsEnabled());
    EXPECT_FALSE(hull.m_bChanged);
    hull.SetEnabled(true);
    EXPECT_TRUE(hull.m_bChanged);
}

// The constructor gets a single hull and points both sides at it, so whoever reports a real pair
// has to set the other side.
TEST(CollisionInfo, ConstructedRecordPointsAtTheHullOnly) {
    BareHull hull;
    const CollisionInfo info(hull, false, InteractionType::eUndecided);
    EXPECT_EQ(info.m_pOther, &hull);
    EXPECT_EQ(info.m_pSelf, &hull);
    EXPECT_EQ(info.m_pOtherPool, nullptr);
    EXPECT_EQ(info.m_pSelfPool, nullptr);
    EXPECT_FALSE(info.m_bValid);
    EXPECT_EQ(info.m_Type, InteractionType::eUndecided);
    EXPECT_EQ(info.m_Normal, Vector3());
    EXPECT_EQ(info.m_RawNormal, Vector2());
    EXPECT_EQ(info.m_Motion, Vector3());
    EXPECT_EQ(info.m_Depth, F(0));
}

TEST(HullCallback, ReachesTheObjectsOwnOverride) {
    DerivedListener listener;
    // The notifier is given a Listener pointer, the same class that the callback names in its
    // template argument.
    Listener* base = &listener;
    CollisionNotifier notifier(base, &mw::HullCallback<Listener, &Listener::OnCollision>);
    BareHull hull;
    const CollisionInfo info(hull, true, InteractionType::eNotify);
    // A call through a pointer to a virtual member still dispatches on the object, so
    // DerivedListener's version runs. The address check shows that the record arrives by
    // reference.
    notifier.m_pFunction(notifier.m_pObject, info);
    EXPECT_EQ(listener.seen, &info);
    EXPECT_EQ(listener.derivedCalls, 1);
}
