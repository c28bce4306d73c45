#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "game/talk/CharacterBob.h"
#include "tests/support/PanelArt.h"

namespace {

using game::CharacterBob;

// A sprite over panel data held in memory; nothing is drawn.
class BobTest : public ::testing::Test {
protected:
    BobTest() {
        const testsupport::TileAnimFiles files = testsupport::WriteTileAnim(testsupport::MakePanel({16, 16, 0xFFFFFFFFu}));
        m_data.reset(new mw::TileAnimData("Bob", files.anim.data(), static_cast<std::uint32_t>(files.anim.size()),
                                          files.tex.data(), static_cast<std::uint32_t>(files.tex.size()), true, true));
        m_anim.reset(m_data->CreateCellAnimation());
        m_anim->SetPosition(mw::Vector3(0, 0, 3));
    }

    double X() const { return m_anim->GetPosition().x.ToDouble(); }
    double Y() const { return m_anim->GetPosition().y.ToDouble(); }

    std::unique_ptr<mw::TileAnimData> m_data;
    std::unique_ptr<mw::TileAnimation> m_anim;
};

TEST_F(BobTest, AQuarterPeriodLiftsTheCharacterByItsAmplitudeAndDisablingFreezesIt) {
    CharacterBob bob(m_anim.get(), mw::FixedPoint());
    bob.SetPosition(mw::Vector3(100, 50, 9));
    bob.Update(785);
    EXPECT_NEAR(100.0, X(), 1e-9);
    EXPECT_NEAR(55.0, Y(), 0.01);
    EXPECT_EQ(3, m_anim->GetPosition().z.ToInt()); // the depth stays the animation's

    bob.SetEnabled(false);
    bob.Update(500);
    bob.Update(500);
    EXPECT_NEAR(55.0, Y(), 0.01);
    bob.SetEnabled(true);
    bob.Update(1571); // half a period on: the other side
    EXPECT_NEAR(45.0, Y(), 0.02);
}

TEST_F(BobTest, FollowsFiveSineOfTwiceTheTimeWithinAPixel) {
    CharacterBob bob(m_anim.get(), mw::FixedPoint(1));
    bob.SetPosition(mw::Vector2(20, 30));
    double t = 0;
    for (int frame = 0; frame < 300; ++frame) {
        bob.Update(33);
        t += 0.033;
        ASSERT_NEAR(30.0 + 5.0 * std::sin(1.0 + 2.0 * t), Y(), 0.1) << "frame " << frame;
    }
}

// Without wrapping, the phase in degrees overflows after about 286 s and the character
// jumps; with it the bob stays smooth for as long as the scene runs.
TEST_F(BobTest, StaysSmoothForAnHourOfFrames) {
    CharacterBob bob(m_anim.get(), mw::FixedPoint());
    bob.SetPosition(mw::Vector2(0, 100));
    bob.Update(33);
    double last = Y();
    double largestStep = 0;
    for (int frame = 0; frame < 60 * 60 * 30; ++frame) {
        bob.Update(33);
        largestStep = std::max(largestStep, std::fabs(Y() - last));
        last = Y();
        ASSERT_LE(std::fabs(Y() - 100.0), 5.01) << "frame " << frame;
    }
    // 5 x 2 rad/s x 0.033 s is the steepest step of the sine.
    EXPECT_LE(largestStep, 0.34);
    EXPECT_LT(bob.GetPhase().ToDouble(), 6.2832);
    EXPECT_GE(bob.GetPhase().ToDouble(), 0.0);
}

} // namespace
