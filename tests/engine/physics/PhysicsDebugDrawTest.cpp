// Debug drawing of particles and hulls, drawn into the headless GL context and read back.
#include <GLES/gl.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "engine/physics/hulls/CircleHull.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/physics/hulls/PolyHull.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "engine/physics/constraints/RopeConstraint.h"
#include "engine/physics/hulls/RotateRectHull.h"
#include "engine/physics/constraints/StickConstraint.h"
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"

using namespace physicstest;
using mw::FixedPoint;
using mw::Particle;
using mw::Vector3;
using testsupport::Image;
using testsupport::Rgba;

namespace {

// Viewport, projection and image share this size, which makes one world unit one pixel.
const int kSize = 64;
const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};

// World units are pixels, y down, as under the 2D camera.
class PhysicsDebugDrawTest : public ::testing::Test {
protected:
    // Runs before each test on a fixture built anew, so no drawing carries over. A failed
    // assertion here keeps the test body from running without a context.
    void SetUp() override {
        ASSERT_TRUE(m_Gl.Ok());
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The arguments are 16.16 fixed point, hence the shifts. Bottom is 64 and top is 0, which
        // turns y downwards; a point at world (5.5, 6.5) is read back at pixel (5, 6).
        glOrthox(0, kSize << 16, kSize << 16, 0, -(1000 << 16), 1000 << 16);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // glFinish blocks until the drawing is complete, so the pixels read are the final ones.
    Image Read() {
        glFinish();
        return m_Gl.Read();
    }

    // Only the background colour and `colour` appear.
    static std::size_t Count(const Image& image, Rgba colour) { return image.Count(colour); }

    // Members are built in this order and destroyed in reverse, so the profile is in place before
    // the GL context and outlasts it.
    testsupport::ProfileScope m_Profile;
    testsupport::HeadlessGL m_Gl{kSize, kSize};
};

// Allows one step per channel, because a byte such as 128 becomes a truncated fixed-point fraction
// and is rounded again on its way to the framebuffer. Alpha is not compared.
bool Near(Rgba a, Rgba b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

} // namespace

// Red sits in the top byte, then green, blue and alpha. In the third value 0x80 is 128 for red and
// blue, and (128 << 16) / 255 truncates to raw 32896, which the conversion must match exactly.
TEST(PhysicsDebugColour, BytesOverTwoHundredFiftyFive) {
    EXPECT_EQ(mw::DebugColour(0xFF0000FFu), V3(1, 0, 0));
    EXPECT_EQ(mw::DebugColour(0x00FF0000u), V3(0, 1, 0)) << "alpha is not used";
    EXPECT_EQ(mw::DebugColour(0x800080C8u),
              Vector3(FixedPoint::FromRaw((128 << 16) / 255), FixedPoint(), FixedPoint::FromRaw((128 << 16) / 255)));
}

// The half-unit centre puts the edges on pixel centres, so it is clear which pixels they light:
// 20.5 - 10 = 10.5 is column 10 and 20.5 - 5 = 15.5 is row 15. The black centre shows that the box
// is not filled.
TEST_F(PhysicsDebugDrawTest, RectangleOutline) {
    Particle p = At(20.5, 20.5);
    mw::RectangleHull box(&p, F(20), F(10), F(0), F(0), nullptr, nullptr, F(1));
    box.Draw(mw::Vector2(), 0xFF0000FFu);
    const Image image = Read();
    EXPECT_EQ(image.At(20, 15), kRed);
    EXPECT_EQ(image.At(20, 25), kRed);
    EXPECT_EQ(image.At(10, 20), kRed);
    EXPECT_EQ(image.At(30, 20), kRed);
    EXPECT_EQ(image.At(20, 20), kBlack);
    EXPECT_EQ(image.At(5, 5), kBlack);
    // Red and black together account for all pixels, so no blended or stray colour was drawn.
    EXPECT_EQ(Count(image, kRed) + Count(image, kBlack), static_cast<std::size_t>(kSize * kSize));
}

TEST_F(PhysicsDebugDrawTest, TurnedRectangleFollowsItsAxes) {
    Particle p = At(32.5, 32.5);
    mw::RotateRectHull bar(&p, F(40), F(2), F(0), F(0), nullptr, nullptr, F(1));
    // With the first axis along y, the width of 40 runs vertically and the height of 2 puts the
    // long sides at x = 31.5 and 33.5. If the axes were ignored, those sides would lie in rows 31
    // and 33 and pixel (33, 32) would stay black.
    bar.m_FirstAxis = V2(0, 1);
    bar.m_SecondAxis = V2(-1, 0);
    bar.Draw(mw::Vector2(), 0xFF0000FFu);
    const Image image = Read();
    EXPECT_EQ(image.At(33, 32), kRed) << "the long sides run along y";
    EXPECT_EQ(image.At(31, 32), kRed);
    EXPECT_EQ(image.At(22, 32), kBlack);
    EXPECT_EQ(image.At(42, 32), kBlack);
}

// The red pixels lie a full radius from the centre. An octagon inscribed in the circle reaches
// that far only at its corners, its edge midpoints being about 9.24 out, so this also fixes how
// the octagon is turned.
TEST_F(PhysicsDebugDrawTest, CircleOctagon) {
    Particle p = At(32.5, 32.5);
    mw::CircleHull circle(&p, F(10), F(0), F(0), nullptr, nullptr, F(1));
    circle.Draw(mw::Vector2(), 0xFF0000FFu);
    const Image image = Read();
    EXPECT_EQ(image.At(32, 22), kRed);
    EXPECT_EQ(image.At(32, 42), kRed);
    EXPECT_EQ(image.At(22, 32), kRed);
    EXPECT_EQ(image.At(42, 32), kRed);
    EXPECT_EQ(image.At(32, 32), kBlack);
}

TEST_F(PhysicsDebugDrawTest, PolygonOutline) {
    Particle p = At(32.5, 32.5);
    // The points are relative to the particle, so -8 and 8 land on pixels 24 and 40. The left
    // side, from the last point back to the first, is the closing edge, which the check at (24,
    // 32) covers.
    mw::PolyHull square(&p, {V2(-8, -8), V2(8, -8), V2(8, 8), V2(-8, 8)}, F(0), F(0), nullptr, nullptr, F(1));
    square.Draw(mw::Vector2(), 0xFF0000FFu);
    const Image image = Read();
    EXPECT_EQ(image.At(32, 24), kRed);
    EXPECT_EQ(image.At(32, 40), kRed);
    EXPECT_EQ(image.At(24, 32), kRed);
    EXPECT_EQ(image.At(40, 32), kRed);
    EXPECT_EQ(image.At(32, 32), kBlack);
}

TEST_F(PhysicsDebugDrawTest, ParticlePoint) {
    Particle p = At(5.5, 6.5);
    p.Draw(mw::Vector2(), mw::PhysicsEngine::kParticleColour);
    const Image image = Read();
    EXPECT_TRUE(Near(image.At(5, 6), Rgba{128, 0, 128, 255}));
    // All but one pixel are black, so the point covers a single pixel.
    EXPECT_EQ(Count(image, kBlack), static_cast<std::size_t>(kSize * kSize - 1));
}

// The engine draws only where the platform allows debug features, and then when its
// flag or the "Draw Physics" setting asks for it.
TEST_F(PhysicsDebugDrawTest, EngineDrawsOnlyWhenAllowedAndAsked) {
    // The two Draw forms differ in what they heed: the plain one looks at the flag alone, the
    // offset one also at the setting. Flag off with the setting true therefore appears twice, with
    // opposite results.
    struct Case {
        const char* name;
        bool cheats;
        bool flag;
        int setting;  // -1 not registered, 0 false, 1 true
        bool viaOffsetForm;
        bool draws;
    };
    const Case cases[] = {
        {"cheats off, flag on", false, true, 1, false, false},
        {"cheats off, offset form", false, true, 1, true, false},
        {"flag on", true, true, -1, false, true},
        {"flag off: the plain form never draws", true, false, 1, false, false},
        {"offset form, flag off, setting unregistered", true, false, -1, true, false},
        {"offset form, flag off, setting false", true, false, 0, true, false},
        {"offset form, flag off, setting true", true, false, 1, true, true},
        {"offset form, flag on", true, true, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp clears once per test, not per row, so a point drawn by an earlier row would still
        // be there.
        glClear(GL_COLOR_BUFFER_BIT);
        m_Profile->cheatsEnabled = c.cheats;
        // A new registry for each row keeps a setting registered by one row from being seen by the
        // next, which the rows with -1 depend on.
        mw::Settings::Create();
        if (c.setting >= 0) mw::Settings::s_pSettings->RegisterBool("Draw Physics", c.setting == 1, "2.Debug");
        mw::PhysicsEngine engine(F(1), 0);
        engine.m_bDraw = c.flag;
        Particle p = At(10.5, 10.5);
        engine.AddParticle(&p);
        if (c.viaOffsetForm) {
            engine.Draw(mw::Vector2());
        } else {
            engine.Draw();
        }
        const Image image = Read();
        // A non-fatal check, so a failing row still goes on to destroy its registry.
        EXPECT_EQ(image.At(10, 10) != kBlack, c.draws);
        mw::Settings::Destroy();
    }
}

TEST_F(PhysicsDebugDrawTest, EngineDrawWithoutSettingsRegistryReadsFalse) {
    // With cheats off nothing would be drawn anyway, so they are turned on to let the missing
    // registry decide the result.
    m_Profile->cheatsEnabled = true;
    mw::Settings::Destroy();
    mw::PhysicsEngine engine(F(1), 0);
    Particle p = At(10.5, 10.5);
    engine.AddParticle(&p);
    engine.Draw(mw::Vector2());
    EXPECT_EQ(Read().At(10, 10), kBlack);
}

// The engine draws each pool's enabled hulls in the pool's colour and each constraint in
// green; a rope draws nothing.
TEST_F(PhysicsDebugDrawTest, EngineDrawsPoolsAndConstraints) {
    m_Profile->cheatsEnabled = true;
    const Rgba kBlue{0, 0, 255, 255};
    mw::PhysicsEngine engine(F(1), 4);
    engine.m_bDraw = true;
    mw::CollisionPool pool(engine, 0x0000FFFFu, false);
    engine.AddPool(&pool);
    Particle a = At(20.5, 20.5);
    Particle b = At(44.5, 44.5);
    mw::RectangleHull shown(&a, F(10), F(10), F(0), F(0), nullptr, nullptr, F(1));
    mw::RectangleHull hidden(&b, F(10), F(10), F(0), F(0), nullptr, nullptr, F(1));
    pool.addHull(&shown);
    pool.addHull(&hidden);
    // Disabled after joining the pool, so the hull is still a member and is passed over for its
    // state alone.
    hidden.SetEnabled(false);
    Particle s1 = At(4.5, 60.5);
    Particle s2 = At(60.5, 60.5);
    Particle r1 = At(4.5, 4.5);
    Particle r2 = At(60.5, 4.5);
    mw::StickConstraint stick(s1, s2);
    mw::RopeConstraint rope(r1, r2);
    engine.AddConstraint(&stick);
    engine.AddConstraint(&rope);
    engine.Draw();
    const Image image = Read();
    // The top edge of the shown box is at 20.5 - 5 = 15.5, row 15; the same sum for the hidden one
    // gives row 39.
    EXPECT_EQ(image.At(20, 15), kBlue);
    EXPECT_EQ(image.At(44, 39), kBlack) << "disabled hulls are not drawn";
    EXPECT_TRUE(Near(image.At(30, 60), Rgba{0, 255, 0, 255}));
    // The rope runs along y = 4.5 from x = 4.5 to 60.5, so a drawn line would cross this pixel,
    // just as the stick crosses (30, 60).
    EXPECT_EQ(image.At(30, 4), kBlack);
}
