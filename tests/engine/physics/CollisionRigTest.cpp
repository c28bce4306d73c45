// Collision rigs driven by tile animations generated in code.
#include "engine/physics/collision/CollisionRig.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/HashString.h"
#include "engine/core/RTTIBase.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TileAnimWriter.h"

using namespace physicstest;
using mw::CollisionInfo;
using mw::CollisionPool;
using mw::CollisionRig;
using mw::FixedPoint;
using mw::PhysicsEngine;
using mw::Rectangle;
using mw::TileAnimation;
using testsupport::TileAnimImage;
using testsupport::TileAnimRect;
using testsupport::TileAnimSpec;

namespace {

struct Owner : mw::RTTIBase {};

const std::uint32_t kStand = mw::HashConst("Stand");
const std::uint32_t kDuck = mw::HashConst("Duck");

Rectangle R(double l, double t, double r, double b) { return Rectangle(F(l), F(t), F(r), F(b)); }

::testing::AssertionResult SameRect(const Rectangle& a, const Rectangle& b) {
    if (a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom)
        return ::testing::AssertionSuccess();
    // Only a is printed, so callers pass the rig's rectangle first and the expected one second.
    return ::testing::AssertionFailure() << "(" << a.left.ToDouble() << ", " << a.top.ToDouble() << ", "
                                         << a.right.ToDouble() << ", " << a.bottom.ToDouble() << ")";
}

// Sequences given as (name, frame count, series of that sequence with a rectangle per
// frame).
struct SeriesSpec {
    std::string name;
    // One entry per frame of the sequence; a frame without a rectangle is written as
    // TileAnimRect::Nil().
    std::vector<TileAnimRect> rects;
};
struct SequenceSpec {
    std::string name;
    int frames;
    std::vector<SeriesSpec> series;
};

TileAnimSpec MakeSpec(const std::vector<SequenceSpec>& sequences) {
    TileAnimSpec spec;
    for (const SequenceSpec& s : sequences) {
        testsupport::TileAnimSequenceSpec& seq = spec.Sequence(s.name);
        // The pictures are mere filler: the rectangles are given separately and may reach far
        // outside the 8 by 8 image, as those of HeroSpec do.
        for (int i = 0; i < s.frames; ++i) seq.Frame(TileAnimImage::Solid(8, 8, 0xFFFFFFFFu));
        for (const SeriesSpec& r : s.series) seq.Rect(r.name, r.rects);
    }
    return spec;
}

// "Stand": two frames, "Body0" moving 2 units right on the second, "Body2" still; no
// "Body1". "Duck": one frame with "Body1" only ("Body0" nil).
TileAnimSpec HeroSpec() {
    // Digits 0, 1 and 2 all occur, though not in one sequence, so a rig on this data has three
    // hulls.
    return MakeSpec({{"Stand", 2, {{"Body0", {{10, 20, 30, 60}, {12, 20, 32, 60}}}, {"Body2", {{0, 0, 4, 4}, {0, 0, 4, 4}}}}},
                     {"Duck", 1, {{"Body1", {{40, 40, 50, 50}}}, {"Body0", {TileAnimRect::Nil()}}}}});
}

// Keeps alive what a rig depends on: the engine for the pool, the data for the sprite, and the
// pool, sprite and owner for the rig. Members are destroyed in reverse order of declaration, so a
// member must stay below those it refers to.
class CollisionRigTest : public ::testing::Test {
protected:
    // Destroys the sprite that an earlier rig was set up with; such a rig has to be initialised
    // again before its next update.
    void Load(const TileAnimSpec& spec) {
        const testsupport::TileAnimFiles f = testsupport::WriteTileAnim(spec);
        // Players go before their data.
        m_Sprite.reset();
        m_Data.reset(new mw::TileAnimData("Hero", f.anim.data(), static_cast<std::uint32_t>(f.anim.size()),
                                          f.tex.data(), static_cast<std::uint32_t>(f.tex.size()), true, false));
        m_Sprite.reset(new TileAnimation(m_Data.get()));
    }

    // Leaves the rig with three hulls that are still off, because UpdateRig has not run yet.
    void InitHero() {
        Load(HeroSpec());
        m_Sprite->Play(kStand, 0);
        m_Rig.Initialize(m_Sprite.get(), "Body", &m_Pool, &CollisionRigTest::OnHit, this, &m_Owner);
    }

    // Static, because the rig takes a plain function and hands back the data pointer given to
    // Initialize, here the fixture itself.
    static void OnHit(void* data, int index, const CollisionInfo& info) {
        static_cast<CollisionRigTest*>(data)->m_Hits.push_back(std::make_pair(index, info.m_pOther));
    }

    testsupport::ProfileScope m_Profile;
    testsupport::HeadlessGL m_Gl{64, 64};
    PhysicsEngine m_Engine{F(1), 32};
    CollisionPool m_Pool{m_Engine, 0, false};
    std::unique_ptr<mw::TileAnimData> m_Data;
    std::unique_ptr<TileAnimation> m_Sprite;
    Owner m_Owner;
    std::vector<std::pair<int, const mw::AbstractHull*>> m_Hits;
    // Last, so it leaves the pool before the pool goes.
    CollisionRig m_Rig;
};

} // namespace

// The hull count is the run of digits from 0 whose series some sequence has.
TEST_F(CollisionRigTest, OneHullPerConsecutiveSeries) {
    const std::vector<TileAnimRect> one{{0, 0, 2, 2}};
    struct Case {
        const char* name;
        std::vector<SequenceSpec> sequences;
        int hulls;
    };
    std::vector<SeriesSpec> allTen;
    for (int i = 0; i < 10; ++i) allTen.push_back({"Body" + std::to_string(i), one});
    allTen.push_back({"Body10", one});
    const Case cases[] = {
        {"0 and 2 in one sequence, 1 in another", {{"A", 1, {{"Body0", one}, {"Body2", one}}}, {"B", 1, {{"Body1", one}}}}, 3},
        {"0, 1 and 3: the gap ends the count", {{"A", 1, {{"Body0", one}, {"Body1", one}}}, {"B", 1, {{"Body3", one}}}}, 2},
        {"no series 0", {{"A", 1, {{"Body1", one}}}}, 0},
        {"another base name", {{"A", 1, {{"Head0", one}}}}, 0},
        {"at most ten", {{"A", 1, allTen}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(MakeSpec(c.sequences));
        // Lives for one pass only: its destructor takes the hulls out of m_Pool, so the next count
        // starts from zero, and it is gone before Load replaces the sprite.
        CollisionRig rig;
        // Nothing has been played at this point; the count comes from the sequences in the data,
        // not from a current one.
        rig.Initialize(m_Sprite.get(), "Body", &m_Pool, nullptr, nullptr, &m_Owner);
        EXPECT_TRUE(rig.IsInitialised());
        EXPECT_TRUE(rig.IsEnabled());
        ASSERT_EQ(rig.GetHullCount(), c.hulls);
        EXPECT_EQ(m_Pool.GetHullCount(), static_cast<std::uint32_t>(c.hulls));
        for (int i = 0; i < c.hulls; ++i) {
            EXPECT_FALSE(rig.GetHullAtIndex(i)->m_bEnabled) << "off until the first update";
            EXPECT_TRUE(rig.GetHullAtIndex(i)->m_bChanged);
            EXPECT_EQ(rig.GetHullAtIndex(i)->m_pOwner, &m_Owner);
        }
    }
    EXPECT_EQ(m_Pool.GetHullCount(), 0u) << "each rig left the pool";
}

TEST_F(CollisionRigTest, UpdatePlacesAndSizesEachHullOnItsRectangle) {
    InitHero();
    ASSERT_EQ(m_Rig.GetHullCount(), 3);
    // The first argument becomes z and the second is the full depth, so 3 gives a half depth of
    // 1.5. Body0 is (10, 20, 30, 60): its centre is ((10 + 30) / 2, (20 + 60) / 2) = (20, 40) and
    // its half sizes are 10 and 20.
    m_Rig.UpdateRig(F(5), F(3));
    mw::RectangleHull* body = static_cast<mw::RectangleHull*>(m_Rig.GetHullAtIndex(0));
    EXPECT_EQ(m_Rig.GetParticleAtIndex(0)->m_CurrentPosition, V3(20, 40, 5));
    EXPECT_EQ(body->m_HalfWidth, F(10));
    EXPECT_EQ(body->m_HalfHeight, F(20));
    EXPECT_EQ(body->m_HalfDepth, F(1.5));
    EXPECT_TRUE(body->m_bEnabled);
    EXPECT_EQ(m_Rig.GetRigWidthHeight(0), V2(20, 40));
    EXPECT_TRUE(SameRect(m_Rig.GetRigExtents(0), R(10, 20, 30, 60)));
    EXPECT_FALSE(m_Rig.GetHullAtIndex(1)->m_bEnabled) << "Stand has no Body1";
    EXPECT_TRUE(m_Rig.GetHullAtIndex(2)->m_bEnabled);
    EXPECT_EQ(m_Rig.GetParticleAtIndex(2)->m_CurrentPosition, V3(2, 2, 5));

    // The rectangle moves by (2, 0): the particle follows and keeps its own velocity.
    mw::Particle& p = *m_Rig.GetParticleAtIndex(0);
    SetVelocity(p, V3(1, 0.5));
    // Cleared by hand so that the check below sees a flag raised by this update, not one left over
    // from the first.
    p.m_bMoved = false;
    m_Sprite->SetCurrentFrame(1);
    m_Rig.UpdateRig(F(5), F(3));
    EXPECT_EQ(p.m_CurrentPosition, V3(22, 40, 5));
    EXPECT_EQ(p.GetVelocity(), V3(1, 0.5));
    EXPECT_TRUE(p.m_bMoved);
    p.m_bMoved = false;
    m_Rig.UpdateRig(F(5), F(3));
    EXPECT_FALSE(p.m_bMoved) << "no move, no flag";
}

TEST_F(CollisionRigTest, SwitchedOffHullsKeepTheirLastRectangle) {
    InitHero();
    m_Rig.UpdateRig(F(0), F(1));
    m_Sprite->Play(kDuck, 0);
    m_Rig.UpdateRig(F(0), F(1));
    EXPECT_FALSE(m_Rig.GetHullAtIndex(0)->m_bEnabled) << "nil rectangle";
    EXPECT_TRUE(m_Rig.GetHullAtIndex(1)->m_bEnabled);
    EXPECT_FALSE(m_Rig.GetHullAtIndex(2)->m_bEnabled) << "no series in Duck";
    EXPECT_EQ(m_Rig.GetParticleAtIndex(0)->m_CurrentPosition, V3(20, 40));
    EXPECT_EQ(m_Rig.GetRigWidthHeight(0), V2(20, 40));
    EXPECT_TRUE(SameRect(m_Rig.GetRigExtents(2), R(0, 0, 4, 4)));
    // Hulls that are off still count: (10, 20, 30, 60), (40, 40, 50, 50) and (0, 0, 4, 4) together
    // span (0, 0, 50, 60). GetMaxWidthHeight is not the size of that span but the largest single
    // width and height, 20 and 40, here both from hull 0.
    EXPECT_TRUE(SameRect(m_Rig.GetMaxExtents(), R(0, 0, 50, 60)));
    EXPECT_EQ(m_Rig.GetMaxWidthHeight(), V2(20, 40));
}

TEST_F(CollisionRigTest, EnableUpdatesOnlyWhenItSwitchesTheRigOn) {
    InitHero();
    m_Rig.UpdateRig(F(0), F(1));
    // The sprite's position is added to its rectangles, so an update that really runs shows as x =
    // 120 in place of 20.
    m_Sprite->SetPosition(F(100), F(0));
    m_Rig.Enable(F(0), F(1));
    EXPECT_EQ(m_Rig.GetParticleAtIndex(0)->m_CurrentPosition, V3(20, 40)) << "already on: no update";
    m_Rig.Disable();
    EXPECT_FALSE(m_Rig.IsEnabled());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(m_Rig.GetHullAtIndex(i)->m_bEnabled);
    m_Rig.UpdateRig(F(0), F(1));
    EXPECT_EQ(m_Rig.GetParticleAtIndex(0)->m_CurrentPosition, V3(20, 40)) << "off: no update";
    m_Rig.Enable(F(0), F(1));
    EXPECT_EQ(m_Rig.GetParticleAtIndex(0)->m_CurrentPosition, V3(120, 40));
    EXPECT_TRUE(m_Rig.GetHullAtIndex(0)->m_bEnabled);
}

// A collision of one hull reaches the owner's callback with that hull's index.
TEST_F(CollisionRigTest, CollisionsNameTheHull) {
    InitHero();
    CollisionPool walls(m_Engine, 0, false);
    m_Pool.interactsWith(walls, mw::InteractionType::eNotify);
    m_Engine.AddPool(&m_Pool);
    m_Engine.AddPool(&walls);
    Owner wallOwner;
    mw::Particle wallParticle = At(3, 3);
    // At (3, 3) the wall overlaps Body2 (0, 0, 4, 4) alone: Body0 starts at (10, 20) and Body1 has
    // no rectangle in Stand. That leaves 2 as the index to expect.
    mw::RectangleHull wall(&wallParticle, F(2), F(2), F(0), F(0), nullptr, &wallOwner, F(1));
    walls.addHull(&wall);
    m_Engine.step(1);
    EXPECT_TRUE(m_Hits.empty()) << "all hulls are off before the first update";
    m_Rig.UpdateRig(F(0), F(1));
    m_Engine.step(1);
    ASSERT_EQ(m_Hits.size(), 1u);
    EXPECT_EQ(m_Hits[0].first, 2);
    EXPECT_EQ(m_Hits[0].second, &wall);

    // The same record again, addressed to another hull of the rig: no index.
    m_Hits.clear();
    // Built from the wall and given none of the rig's hulls, so there is no index to report and
    // the callback must stay silent.
    CollisionInfo stray(wall, true, mw::InteractionType::eNotify);
    m_Rig.OnCollision(stray);
    EXPECT_TRUE(m_Hits.empty());
    // The engine belongs to the fixture and outlives these locals, so the pool has to leave it
    // first. The wall is declared after its pool and would be destroyed while still listed there,
    // so it is taken out too.
    m_Engine.RemovePool(&walls);
    walls.removeHull(&wall);
}

// A rig deleted from its own callback during a step: its hulls are freed when the step
// ends, and the one the sweep has not reached yet is no longer tested.
TEST_F(CollisionRigTest, DeletedFromItsCallbackDuringAStep) {
    Load(HeroSpec());
    m_Sprite->Play(kStand, 0);
    // Owns the rig and is also the data of its callback. It outlives the rig, so the call count
    // can still be read after the reset.
    struct Doomed {
        std::unique_ptr<CollisionRig> rig{new CollisionRig()};
        int calls = 0;
    } doomed;
    const auto onHit = [](void* data, int, const CollisionInfo&) {
        Doomed& d = *static_cast<Doomed*>(data);
        ++d.calls;
        // The rig is destroyed while it is still reporting this hit, so nothing may use it on the
        // way back out of the callback.
        d.rig.reset();
    };
    doomed.rig->Initialize(m_Sprite.get(), "Body", &m_Pool, onHit, &doomed, &m_Owner);
    doomed.rig->UpdateRig(F(0), F(1));
    CollisionPool walls(m_Engine, 0, false);
    m_Pool.interactsWith(walls, mw::InteractionType::eNotify);
    m_Engine.AddPool(&m_Pool);
    m_Engine.AddPool(&walls);
    // One wall on "Body2" (0, 0, 4, 4), met first, and one on "Body0" (10, 20, 30, 60).
    Owner wallOwner;
    mw::Particle first = At(3, 3), second = At(20, 40);
    mw::RectangleHull firstWall(&first, F(2), F(2), F(0), F(0), nullptr, &wallOwner, F(1));
    mw::RectangleHull secondWall(&second, F(2), F(2), F(0), F(0), nullptr, &wallOwner, F(1));
    walls.addHull(&firstWall);
    walls.addHull(&secondWall);
    // Both walls overlap a hull that is on, so this one step has two hits to find. The first
    // deletes the rig; a count of 1 shows that the second was dropped and did not run the callback
    // again.
    m_Engine.step(1);
    EXPECT_FALSE(doomed.rig);
    EXPECT_EQ(doomed.calls, 1);
    EXPECT_EQ(m_Pool.GetHullCount(), 0u);
    m_Engine.RemovePool(&walls);
    walls.removeHull(&firstWall);
    walls.removeHull(&secondWall);
}

TEST_F(CollisionRigTest, FlagsReachEveryHullAndParticle) {
    InitHero();
    // Switches the hulls directly, without asking the sprite: hull 1 comes on although Stand has
    // no Body1. A later UpdateRig sets the flags from the rectangles again.
    m_Rig.SetHullsCollidable(true);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(m_Rig.GetHullAtIndex(i)->m_bEnabled);
    m_Rig.SetHullsCollidable(false);
    m_Rig.SetHullsCollidableWithSameRTTI(true);
    m_Rig.SetParticlesFixed(true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(m_Rig.GetHullAtIndex(i)->m_bEnabled);
        EXPECT_TRUE(m_Rig.GetHullAtIndex(i)->m_bCollideWithSameOwner);
        EXPECT_TRUE(m_Rig.GetParticleAtIndex(i)->m_bFixed);
    }
}

TEST_F(CollisionRigTest, RigWithoutHullsAndIndicesPastTheEnd) {
    testsupport::DebugCapture capture;
    Load(MakeSpec({{"A", 1, {}}}));
    m_Rig.Initialize(m_Sprite.get(), "Body", &m_Pool, &CollisionRigTest::OnHit, this, nullptr);
    EXPECT_EQ(m_Rig.GetHullCount(), 0);
    m_Rig.UpdateRig(F(0), F(1));
    m_Rig.SetHullsCollidable(true);
    EXPECT_EQ(m_Rig.GetMaxWidthHeight(), V2(0, 0));
    EXPECT_TRUE(SameRect(m_Rig.GetMaxExtents(), Rectangle()));
    EXPECT_EQ(m_Rig.GetHullAtIndex(0), nullptr);
    EXPECT_EQ(m_Rig.GetRigWidthHeight(3), V2(0, 0));
    EXPECT_TRUE(capture.Contains("CollisionRig::GetHullAtIndex"));

    // A null sprite is refused with a message and leaves the rig without hulls; the update that
    // follows has nothing to read and must simply return.
    m_Rig.Initialize(nullptr, "Body", &m_Pool, nullptr, nullptr, nullptr);
    EXPECT_EQ(m_Rig.GetHullCount(), 0);
    EXPECT_TRUE(capture.Contains("CollisionRig::Initialize"));
    m_Rig.UpdateRig(F(0), F(1));

    // Without a pool the hulls exist but sit in none.
    InitHero();
    CollisionRig loose;
    loose.Initialize(m_Sprite.get(), "Body", nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(loose.GetHullCount(), 3);
    loose.UpdateRig(F(0), F(1));
    EXPECT_TRUE(loose.GetHullAtIndex(0)->m_bEnabled);
}

TEST_F(CollisionRigTest, InitializingAgainReplacesTheHulls) {
    InitHero();
    EXPECT_EQ(m_Pool.GetHullCount(), 3u);
    m_Rig.Initialize(m_Sprite.get(), "Body", &m_Pool, &CollisionRigTest::OnHit, this, &m_Owner);
    // Still 3 and not 6: the first set of hulls has left the pool by the time the second call
    // returns.
    EXPECT_EQ(m_Pool.GetHullCount(), 3u);
    m_Engine.AddPool(&m_Pool);
    // The pool is set against itself so that the step goes through the rig's hulls. No check
    // follows, because getting through the step is the test: a replaced hull still listed in the
    // pool would be reached here after its deletion.
    m_Pool.interactsWith(m_Pool, mw::InteractionType::eResolve);
    m_Rig.UpdateRig(F(0), F(1));
    m_Engine.step(1);
}
