// Entities and characters: the hull sized from the animation's "Collision" rectangle,
// the particle that follows it, attaching to the scene's engines.
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "engine/agent/Character.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/scene/AnimationContext.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/PhysicsContext.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TileAnimWriter.h"

using mw::FixedPoint;
using mw::Vector3;

namespace {

Vector3 V(double x, double y, double z = 0) { return Vector3(FixedPoint(x), FixedPoint(y), FixedPoint(z)); }

// 32 by 32 frames: "Idle" (two frames, "Collision" 24 then 16 wide, 32 high, "Alt" 10 by
// 10, feet at the bottom middle) and "Bare" (one frame, no rectangles).
testsupport::TileAnimSpec CharacterSpec(bool feet) {
    testsupport::TileAnimSpec spec;
    auto& idle = spec.Sequence("Idle");
    idle.Frame(testsupport::TileAnimImage::Solid(32, 32, 0xFF0000FFu))
        .Frame(testsupport::TileAnimImage::Solid(32, 32, 0x00FF00FFu))
        .Rect("Collision", {{4, 0, 28, 32}, {8, 0, 24, 32}})
        .Rect("Alt", {{0, 0, 10, 10}, {0, 0, 10, 10}});
    // Leaving the point out gives the data for a character without a registration point.
    if (feet) idle.PointOnAllFrames("Feet", {16, 32});
    spec.Sequence("Bare").Frame(testsupport::TileAnimImage::Solid(32, 32, 0x0000FFFFu));
    return spec;
}

// Wires one animation engine and one physics engine into a pool, through which the characters
// under test attach. Engines, contexts and pool are new for each test, and only the GL support
// object is shared by the suite. A character declared in a test body is destroyed before these
// members, so the engines are still there when it detaches.
class CharacterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_pGL = new testsupport::HeadlessGL(64, 64); }
    static void TearDownTestSuite() {
        delete s_pGL;
        s_pGL = nullptr;
    }
    void SetUp() override {
        pool.m_pWorldAnimationContext = &animContext;
        pool.m_pPhysicsContext = &physicsContext;
        data = Data(true);
    }
    // Builds animation data from files encoded in memory. The encoded buffers last only until the
    // return, while the data lives on with the caller.
    static std::unique_ptr<mw::TileAnimData> Data(bool feet) {
        const testsupport::TileAnimFiles f = testsupport::WriteTileAnim(CharacterSpec(feet));
        return std::unique_ptr<mw::TileAnimData>(new mw::TileAnimData(
            "Crab", f.anim.data(), static_cast<std::uint32_t>(f.anim.size()), f.tex.data(),
            static_cast<std::uint32_t>(f.tex.size()), false, false));
    }
    bool Drawn(mw::Character& c) const { return animations.HasAnimation(c.GetTileAnimation()); }
    // Compares addresses: the physics engine must list the character's own particle.
    bool Simulated(mw::Character& c) const {
        for (mw::Particle* p : physics.GetParticles()) {
            if (p == &c.GetParticle()) return true;
        }
        return false;
    }

    static testsupport::HeadlessGL* s_pGL;
    mw::AnimationEngine animations;
    mw::PhysicsEngine physics{FixedPoint(1), 64};
    mw::AnimationContext animContext{&animations, nullptr};
    mw::PhysicsContext physicsContext{&physics, nullptr};
    mw::ContextPool pool;
    std::unique_ptr<mw::TileAnimData> data;
};

testsupport::HeadlessGL* CharacterTest::s_pGL = nullptr;

} // namespace

TEST_F(CharacterTest, BuiltAnchoredOnItsFeetWithTheCollisionSeries) {
    mw::Character c(pool, data.get());
    EXPECT_EQ(mw::HashString("Collision"), c.GetCollider());
    EXPECT_EQ(mw::HashString("Feet"), c.GetRegistration());
    EXPECT_TRUE(c.GetTileAnimation()->GetAnchorEnabled());
    EXPECT_EQ(V(0, 0), c.GetPosition());
    // Equal current and previous positions mean that the particle starts at rest.
    EXPECT_EQ(c.GetParticle().m_CurrentPosition, c.GetParticle().m_PreviousPosition);
    // Construction does not attach the animation to the engine; Init does that.
    EXPECT_FALSE(Drawn(c));

    std::unique_ptr<mw::TileAnimData> noFeet = Data(false);
    // With no "Feet" point in the data, the registration falls back to 0 and the anchor stays off.
    mw::Character plain(pool, noFeet.get());
    EXPECT_EQ(0u, plain.GetRegistration());
    EXPECT_FALSE(plain.GetTileAnimation()->GetAnchorEnabled());
}

TEST_F(CharacterTest, InitAttachesAndSizesTheHullAroundTheRectangle) {
    mw::Character c(pool, data.get());
    // Placed before Init, which sizes the hull and puts the particle from the position it finds.
    c.SetPosition(V(100, 200, 3));
    c.Init();
    EXPECT_TRUE(Drawn(c));
    EXPECT_TRUE(Simulated(c));
    // "Collision" 4..28 x 0..32 drawn with the feet (16, 32) at (100, 200).
    EXPECT_EQ(FixedPoint(24), c.GetCollisionHull()->GetWidth());
    EXPECT_EQ(FixedPoint(32), c.GetCollisionHull()->GetHeight());
    // The rectangle spans x from 100 - 16 + 4 = 88 to 112 and y from 200 - 32 = 168 to 200, so its
    // centre is (100, 184). The depth is the character's own.
    EXPECT_EQ(V(100, 184, 3), c.GetParticle().m_CurrentPosition);
    // The offset is position minus hull centre: (100, 200) - (100, 184) = (0, 16).
    EXPECT_EQ(V(0, 16), c.GetHullOffset());
    EXPECT_EQ(&c, c.GetCollisionHull()->m_pOwner);

    // The particle moved by a collision: the character follows, keeping the offset.
    c.GetParticle().m_CurrentPosition = V(90, 150, 3);
    // Adds the offset back to the particle: (90, 150) + (0, 16) = (90, 166).
    c.PostPhysics();
    EXPECT_EQ(V(90, 166, 3), c.GetPosition());
}

TEST_F(CharacterTest, ANewRectangleCentreMovesTheParticleButNotItsVelocity) {
    mw::Character c(pool, data.get());
    c.SetPosition(V(100, 200));
    c.Init();
    c.SetVelocity(V(2, -1, 0.5));
    c.SetPosition(V(110, 200));
    // Frame 1 has the rectangle 8..24, whose middle is still 16, so the frame changes only the
    // width. The centre moves from (100, 184) to (110, 184) because the position did.
    c.GetTileAnimation()->SetCurrentFrame(1);
    // Cleared by hand, so that a set flag afterwards can only come from PrePhysics.
    c.GetParticle().m_bMoved = false;
    c.PrePhysics();
    EXPECT_EQ(V(110, 184), c.GetParticle().m_CurrentPosition);
    // The particle was shifted by 10 without that shift being counted as speed.
    EXPECT_EQ(V(2, -1, 0.5), c.GetVelocity());
    EXPECT_EQ(FixedPoint(16), c.GetCollisionHull()->GetWidth());
    EXPECT_TRUE(c.GetParticle().m_bMoved);

    // Nothing changed since: the moved flag stays as the step left it.
    c.GetParticle().m_bMoved = false;
    c.PrePhysics();
    EXPECT_FALSE(c.GetParticle().m_bMoved);
}

TEST_F(CharacterTest, VelocityAndDepth) {
    mw::Character c(pool, data.get());
    c.Init();
    c.SetVelocity(mw::Vector2(FixedPoint(3), FixedPoint(4)));
    EXPECT_EQ(V(3, 4, 0), c.GetVelocity());
    c.SetVelocity(V(3, 4, 7));
    // Stops movement in x and y but keeps the depth component, here 7.
    c.KillVelocity();
    EXPECT_EQ(V(0, 0, 7), c.GetVelocity());
    c.SetPosition(V(1, 2, 3));
    c.SetDepth(FixedPoint(5));
    EXPECT_EQ(V(1, 2, 5), c.GetPosition());
    EXPECT_EQ(FixedPoint(5), c.GetDepth());
    // The two-component overload leaves the depth alone, so the 5 set above remains.
    c.SetPosition(mw::Vector2(FixedPoint(8), FixedPoint(9)));
    EXPECT_EQ(V(8, 9, 5), c.GetPositionReference());
}

TEST_F(CharacterTest, ADisabledCharacterIsNeitherResizedNorMovedAndIsDetached) {
    mw::Character c(pool, data.get());
    c.SetPosition(V(100, 200));
    c.Init();
    // Disabling takes the character out of both engines, and enabling it at the end puts it back.
    c.Enable(false);
    EXPECT_FALSE(Drawn(c));
    EXPECT_FALSE(Simulated(c));
    c.SetPosition(V(300, 300));
    c.PrePhysics();
    // Still where Init put it, (100, 200) less the offset (0, 16): PrePhysics did not follow the
    // move to (300, 300).
    EXPECT_EQ(V(100, 184), c.GetParticle().m_CurrentPosition);
    c.GetParticle().m_CurrentPosition = V(0, 0);
    c.PostPhysics();
    // PostPhysics is skipped as well; otherwise the particle at (0, 0) would have pulled the
    // character to (0, 16).
    EXPECT_EQ(V(300, 300), c.GetPosition());
    c.Enable(true);
    EXPECT_TRUE(Drawn(c));
    EXPECT_TRUE(Simulated(c));
}

TEST_F(CharacterTest, AnotherColliderOrNoRectangle) {
    mw::Character c(pool, data.get());
    c.SetPosition(V(100, 200));
    c.Init();
    // Setting the collider does not touch the hull. It stays 24 wide until the next PrePhysics
    // reads the new rectangle, which is 10 by 10.
    c.SetCollider(mw::HashString("Alt"));
    EXPECT_EQ(FixedPoint(24), c.GetCollisionHull()->GetWidth());
    c.PrePhysics();
    EXPECT_EQ(FixedPoint(10), c.GetCollisionHull()->GetWidth());
    EXPECT_EQ(FixedPoint(10), c.GetCollisionHull()->GetHeight());

    // A frame without the rectangle: empty hull at the origin, the whole position as
    // offset, so the character stays where it is drawn.
    c.GetTileAnimation()->Play(mw::HashString("Bare"));
    c.PrePhysics();
    EXPECT_EQ(V(0, 0), c.GetParticle().m_CurrentPosition);
    EXPECT_EQ(FixedPoint(0), c.GetCollisionHull()->GetWidth());
    EXPECT_EQ(c.GetPosition(), c.GetHullOffset());
    // Particle (0, 0) plus offset (100, 200) gives back the same position.
    c.PostPhysics();
    EXPECT_EQ(V(100, 200), c.GetPosition());
}

TEST_F(CharacterTest, DeletingAnAttachedCharacterDetachesIt) {
    // Allocated by hand so that the engines can be inspected after the character has gone. Both
    // lists must be empty then, or they would keep pointers to a deleted object.
    mw::Character* c = new mw::Character(pool, data.get());
    c->Init();
    ASSERT_TRUE(Drawn(*c));
    delete c;
    EXPECT_TRUE(animations.GetAnimations().empty());
    EXPECT_TRUE(physics.GetParticles().empty());
}

TEST_F(CharacterTest, EntityKeepsTheExtraIdAttribute) {
    mw::Character c(pool, data.get());
    // HandleAction returns true for an attribute it takes. The entity's extra id and the index key
    // of the base agent both go through this one call.
    EXPECT_TRUE(c.HandleAction(0x0B88A75Au, 12));
    EXPECT_EQ(12u, c.GetExtraId());
    EXPECT_TRUE(c.HandleAction(mw::Agent::kKeyIndex, 4));
    EXPECT_EQ(4u, c.GetIndex());
    EXPECT_EQ(mw::HashString("Character"), c.GetTypeInfo()->id);
    // The type check also accepts a base type, not just the exact one reported by GetTypeInfo.
    EXPECT_TRUE(mw::IsOfType<mw::Entity>(&c));
}
