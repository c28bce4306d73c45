// Billboards: the flattened unit vectors and the view numbers of a yaw table, the
// sequence suffixes by view, facing the camera, the pitch table's nearest entry, and
// replaying only when a view number changes.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/math/Quaternion.h"
#include "engine/model/Camera3D.h"
#include "engine/model/GraphicsUtil3D.h"
#include "engine/world/TileAnimation3D.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TileAnimWriter.h"

using mw::AngleTableEntry;
using mw::FixedPoint;
using mw::TileAnimation3D;
using mw::Vector3;

namespace {

Vector3 V(double x, double y, double z) { return Vector3(FixedPoint(x), FixedPoint(y), FixedPoint(z)); }

const AngleTableEntry kSides[] = {{FixedPoint(0.9), FixedPoint(0)}, {FixedPoint(-2), FixedPoint(90)}};

class TileAnimation3DTest : public ::testing::Test {
protected:
    TileAnimation3DTest() {
        std::vector<std::pair<std::string, int>> sequences;
        for (const char* name : {"Idle0x0", "Idle90x0", "Idle_90x0", "Idle180x0", "Idle0x_30", "Idle45x_30"})
            sequences.push_back({name, 6});
        const testsupport::TileAnimFiles f =
            testsupport::WriteTileAnim(testsupport::MakeSpriteSpec(8, 8, sequences, {0xFF0000FFu, 0x00FF00FFu}));
        m_data.reset(new mw::TileAnimData("Fish", f.anim.data(), static_cast<std::uint32_t>(f.anim.size()), f.tex.data(),
                                          static_cast<std::uint32_t>(f.tex.size()), false, false));
        m_animation.reset(new mw::TileAnimation(m_data.get()));
        m_animation->SetLoop(true);
        m_billboard.Initialize(m_animation.get());
    }

    testsupport::HeadlessGL m_gl{32, 32};
    std::unique_ptr<mw::TileAnimData> m_data;
    std::unique_ptr<mw::TileAnimation> m_animation;
    TileAnimation3D m_billboard;
    mw::Camera3D m_camera;
};

} // namespace

TEST(BillboardMaths, NormalizeProjectFlattensAnAxisAndScalesToOne) {
    struct Case {
        Vector3 v;
        std::uint32_t axis;
        Vector3 out;
    };
    const Case cases[] = {
        {V(3, 7, 4), 1, Vector3(FixedPoint::FromRaw(39321), FixedPoint(), FixedPoint::FromRaw(52428))},
        {V(9, 3, -4), 0, Vector3(FixedPoint(), FixedPoint::FromRaw(39321), FixedPoint::FromRaw(-52429))},
        {V(0, -2, 5), 2, V(0, -1, 0)},
        {V(0, 5, 0), 1, V(0, 0, 0)}, // nothing left: as it is
    };
    for (const Case& c : cases) EXPECT_EQ(c.out, mw::NormalizeProject(c.v, c.axis)) << c.axis;
}

TEST(BillboardMaths, TheFirstThresholdReachedNamesTheViewAndTheCrossProductItsSide) {
    const Vector3 facing = V(0, 0, -1);
    struct Case {
        Vector3 direction;
        std::int32_t signAxis;
        std::int32_t view;
    };
    const Case cases[] = {
        {V(0, 0, -1), 1, 0},   // straight on
        {V(-1, 0, 0), 1, 90},  // from +x: cross (0, -1, 0) keeps the sign
        {V(1, 0, 0), 1, -90},  // from -x
        {V(1, 0, 0), -1, 90},  // no sign axis
        {V(0, 0, 1), 1, 90},   // from behind
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.view, mw::DetermineSequenceAngle(c.direction, facing, c.signAxis, kSides, 2)) << c.view;
    const AngleTableEntry high[] = {{FixedPoint(0.99), FixedPoint(5)}};
    EXPECT_EQ(0, mw::DetermineSequenceAngle(V(1, 0, 0), facing, -1, high, 1)); // no entry reached
    EXPECT_EQ(0, mw::DetermineSequenceAngle(V(1, 0, 0), facing, 1, kSides, 0));
    EXPECT_EQ(0, mw::DetermineSequenceAngle(V(1, 0, 0), facing, 1, &mw::SimpleAngleTableEntry, 1));
}

TEST_F(TileAnimation3DTest, WithoutCameraOrTablesTheBaseNameTakesViewZeroAtTheCurrentFrame) {
    EXPECT_FALSE(m_billboard.CalculateYawAndPitch());
    m_animation->Play(mw::HashString("Idle90x0"), 3);
    m_billboard.SetSequence("Idle");
    EXPECT_EQ(mw::HashString("Idle0x0"), m_billboard.GetSequenceHash());
    EXPECT_EQ(mw::HashString("Idle0x0"), m_animation->GetCurrentSequenceHash());
    EXPECT_EQ(3, m_animation->GetCurrentFrame());
    EXPECT_FALSE(m_billboard.GetBoundingRadius() != FixedPoint());
    EXPECT_EQ(FixedPoint(9999), m_billboard.GetBoundingVolume().min.x);
}

TEST_F(TileAnimation3DTest, TheYawTableChoosesTheViewByTheCamerasSide) {
    m_billboard.m_pCamera = &m_camera;
    m_billboard.m_pYawTable = kSides;
    m_billboard.m_YawTableCount = 2;
    const std::pair<Vector3, const char*> cases[] = {
        {V(0, 0, 10), "Idle0x0"}, {V(10, 0, 0), "Idle90x0"}, {V(-10, 0, 0), "Idle_90x0"}};
    for (const auto& c : cases) {
        m_camera.SetPosition(c.first);
        m_billboard.SetSequence("Idle");
        EXPECT_EQ(mw::HashString(c.second), m_billboard.GetSequenceHash()) << c.second;
        EXPECT_EQ(mw::HashString(c.second), m_animation->GetCurrentSequenceHash()) << c.second;
    }
    // The sprite turns to the camera: about y by the heading back to it.
    EXPECT_EQ(mw::GetVectorYaw(V(-1, 0, 0)), m_animation->GetYRotation());
    // The camera exactly at the billboard looks along +z.
    m_camera.SetPosition(V(0, 0, 0));
    m_billboard.CalculateYawAndPitch();
    EXPECT_EQ(mw::GetVectorYaw(V(0, 0, -1)), m_animation->GetYRotation());
    EXPECT_EQ(mw::GetVectorPitch(V(0, 0, 1)), m_animation->GetXRotation());
    // The simple table names view 0 from everywhere.
    m_billboard.m_pYawTable = &mw::SimpleAngleTableEntry;
    m_billboard.m_YawTableCount = 1;
    m_camera.SetPosition(V(-10, 0, 0));
    m_billboard.SetSequence("Idle");
    EXPECT_EQ(mw::HashString("Idle0x0"), m_billboard.GetSequenceHash());
}

TEST_F(TileAnimation3DTest, NegativeNumbersAreWrittenWithAnUnderscoreAndPitchesTakeTheNearestEntry) {
    m_billboard.m_pCamera = &m_camera;
    // Seen from about 22.9 degrees above: cut to 22 whole degrees, 0 and 44 are equally
    // near and the first of them wins (uncut, 44 would be nearer).
    m_camera.SetPosition(V(0, 4.2245, 10));
    const FixedPoint seen = mw::GetVectorPitch(V(0, 4.2245, 10).normalize());
    ASSERT_GT(seen, FixedPoint(22.5));
    ASSERT_LT(seen, FixedPoint(23));
    const AngleTableEntry low[] = {{FixedPoint(), FixedPoint(0)}, {FixedPoint(), FixedPoint(44)}};
    const AngleTableEntry high[] = {{FixedPoint(), FixedPoint(44)}, {FixedPoint(), FixedPoint(0)}};
    m_billboard.m_pPitchTable = low;
    m_billboard.m_PitchTableCount = 2;
    m_billboard.CalculateYawAndPitch();
    EXPECT_EQ(0, m_billboard.GetPitch());
    m_billboard.m_pPitchTable = high;
    m_billboard.CalculateYawAndPitch();
    EXPECT_EQ(44, m_billboard.GetPitch());
    m_billboard.m_PitchTableCount = 0; // an empty table: pitch 0
    m_billboard.CalculateYawAndPitch();
    EXPECT_EQ(0, m_billboard.GetPitch());

    // Yaw 45 and pitch -30 give "Idle45x_30".
    const AngleTableEntry yaw45[] = {{FixedPoint(-2), FixedPoint(45)}};
    const AngleTableEntry pitch30[] = {{FixedPoint(), FixedPoint(-30)}};
    m_billboard.m_pYawTable = yaw45;
    m_billboard.m_YawTableCount = 1;
    m_billboard.m_pPitchTable = pitch30;
    m_billboard.m_PitchTableCount = 1;
    m_camera.SetPosition(V(0, 0, 10));
    m_billboard.SetSequence("Idle");
    EXPECT_EQ(45, m_billboard.GetYaw());
    EXPECT_EQ(-30, m_billboard.GetPitch());
    EXPECT_EQ(mw::HashString("Idle45x_30"), m_billboard.GetSequenceHash());
}

TEST_F(TileAnimation3DTest, UpdateReplaysOnlyWhenAViewNumberChanges) {
    m_billboard.m_pCamera = &m_camera;
    m_billboard.m_pYawTable = kSides;
    m_billboard.m_YawTableCount = 2;
    m_camera.SetPosition(V(0, 0, 10));
    m_billboard.SetSequence("Idle");
    m_animation->Play(m_billboard.GetSequenceHash(), 2);
    m_billboard.Update(0);
    EXPECT_EQ(2, m_animation->GetCurrentFrame()); // no change: not replayed
    m_camera.SetPosition(V(3, 0, 9)); // still within the front view
    m_billboard.Update(0);
    EXPECT_EQ(mw::HashString("Idle0x0"), m_animation->GetCurrentSequenceHash());
    m_camera.SetPosition(V(10, 0, 0));
    m_billboard.Update(0);
    EXPECT_EQ(mw::HashString("Idle90x0"), m_animation->GetCurrentSequenceHash());
    EXPECT_EQ(2, m_animation->GetCurrentFrame()); // the new view goes on from the frame reached
}

// Drawn through a camera, the sprite faces it from the front and from the side alike; a
// sprite left unturned would be seen edge-on from the side and cover nothing.
TEST_F(TileAnimation3DTest, TheSpriteIsDrawnFacingTheCameraFromEverySide) {
    ASSERT_TRUE(m_gl.Ok());
    m_billboard.m_pCamera = &m_camera;
    m_billboard.SetPosition(V(0, 0, 0));
    m_billboard.SetSequence("Idle");
    auto redPixels = [this]() {
        glViewport(0, 0, 32, 32);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        m_camera.ApplyProjection();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        m_camera.ApplyView();
        m_billboard.Update(0);
        m_billboard.Draw();
        return m_gl.Read().Count(testsupport::Rgba{255, 0, 0, 255});
    };
    m_camera.SetPosition(V(0, 0, 10));
    const std::size_t front = redPixels();
    EXPECT_GT(front, 64u);
    m_camera.SetPosition(V(10, 0, 0));
    m_camera.RotateLocal(mw::Quaternion(V(0, 1, 0), FixedPoint(-90)));
    ASSERT_GT(m_camera.m_Transformable.m_ZAxis.x.ToDouble(), 0.99); // looking along -x at it
    const std::size_t side = redPixels();
    EXPECT_NEAR(static_cast<double>(front), static_cast<double>(side), front / 10.0);
}
