// Buttons over generated art (every look, "Origin", "Hotspot0") in an engine of their
// own, drawn on the headless display of a scene kit.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/screen/OrthographicProjection.h"
#include "engine/screen/ScreenManager.h"
#include "framework/ui/Button.h"
#include "tests/framework/ui/UiArt.h"

namespace {

using mw::FixedPoint;
using mwfw::Button;

// Checks how a button's state, shown sequence and hit area hang together. The constructor writes
// the art, loads it as data and builds one button from it in the fixture's own engine, with no
// menu or scene around it. Tests then change the button directly and look at three results: the
// state string it reports, the sequence its animation plays, and the pixel drawn at its centre.
// Time passes only where a test calls the engine's Update, so frame numbers are exact.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        kit.WriteAnim("TestButton", uitest::ButtonSpec(40, 20));
        // The data is looked up by the name just written, so WriteAnim has to come first.
        data.reset(new mw::TileAnimData("TestButton", false, false));
        // Centre (100, 50): "Hotspot0" covers x 80..120, y 40..60 in the world.
        button.reset(new Button(data.get(), engine, mw::Vector3(FixedPoint(100), FixedPoint(50), FixedPoint(10))));
    }

    // Hash of the sequence now playing, which can differ from the button's state while a prompt is
    // shown.
    std::uint32_t Sequence() const { return button->GetAnimation()->GetCurrentSequenceHash(); }

    // The colour at the button's centre once drawn.
    testsupport::Rgba Drawn() {
        // Colour and depth are both cleared because a test may draw several looks in turn at the
        // same place and depth; leftovers of an earlier one could otherwise affect the pixel read.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        mw::ApplyOrthographicProjection(mw::ScreenManager::Get(), FixedPoint(), FixedPoint(-1000));
        engine.Draw();
        return testsupport::ReadScreen().At(100, 50);
    }

    // Members are destroyed in reverse order, and this order matters: the button goes first,
    // taking its animation out of an engine that still exists, then the data it was built from,
    // then the engine, and last the kit with the display.
    testsupport::SceneKit kit;
    mw::AnimationEngine engine;
    std::unique_ptr<mw::TileAnimData> data;
    std::unique_ptr<Button> button;
};

// The animation is in the engine from construction on, before any state is set. Its world position
// is the picture's top left corner: the 40 by 20 picture has its origin in the middle, so (100,
// 50) less (20, 10) gives (80, 40).
TEST_F(ButtonTest, ANewButtonHasNoStateUntilItsOwnerGivesOne) {
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_FALSE(button->IsActive());
    EXPECT_FALSE(button->IsTriggered());
    EXPECT_FALSE(button->IsLocked());
    EXPECT_EQ("", button->GetState());
    EXPECT_EQ(0u, button->m_Id);
    EXPECT_TRUE(engine.HasAnimation(button->GetAnimation()));
    // Anchored at "Origin": the position is the picture's centre.
    EXPECT_EQ(mw::Vector3(FixedPoint(80), FixedPoint(40), FixedPoint(10)), button->GetAnimation()->GetWorldPosition());

    button->Enable();
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_TRUE(button->IsActive());
    EXPECT_EQ(mw::HashConst("Active"), Sequence());
    button->Disable();
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_FALSE(button->IsActive());
    EXPECT_EQ("Inactive", button->GetState());
    EXPECT_EQ(mw::HashConst("Inactive"), Sequence());
}

TEST_F(ButtonTest, EveryStateShowsTheLookOfItsName) {
    for (const uitest::Look& look : uitest::kLooks) {
        SCOPED_TRACE(look.name);
        button->SetState(look.name);
        EXPECT_EQ(look.name, button->GetState());
        EXPECT_EQ(mw::HashString(look.name), Sequence());
        EXPECT_EQ(uitest::ToRgba(look.rgba), Drawn());
        // Active and triggered each hold for one state name only, so a button in "Select" counts
        // as neither.
        EXPECT_EQ(std::string(look.name) == "Active", button->IsActive());
        EXPECT_EQ(std::string(look.name) == "Trigger", button->IsTriggered());
    }
}

TEST_F(ButtonTest, SettingTheSameStateRestartsItsSequence) {
    button->SetState("Active");
    mw::TileAnimation* anim = button->GetAnimation();
    engine.Update(100);
    engine.Update(100);
    // Two updates of 100 must have reached frame 2 first, or finding frame 0 afterwards would
    // prove nothing.
    ASSERT_EQ(2, anim->GetCurrentFrame());
    button->SetState(std::string("Active"));
    EXPECT_EQ(0, anim->GetCurrentFrame());
}

// Prompt works as a toggle: the first call plays "Prompt" from its first frame while the state
// string stays "Select", and the second goes back to the sequence of that kept state.
TEST_F(ButtonTest, PromptStartsAndEndsWithoutChangingTheState) {
    button->SetState("Select");
    engine.Update(100);
    button->Prompt();
    EXPECT_EQ(mw::HashConst("Prompt"), Sequence());
    EXPECT_EQ(0, button->GetAnimation()->GetCurrentFrame());
    EXPECT_EQ("Select", button->GetState());
    EXPECT_EQ(uitest::ToRgba(uitest::LookRgba("Prompt")), Drawn());
    button->Prompt();
    EXPECT_EQ(mw::HashConst("Select"), Sequence());
    EXPECT_EQ("Select", button->GetState());
    EXPECT_EQ(uitest::ToRgba(uitest::LookRgba("Select")), Drawn());
}

// All four borders count as inside: x 80 and x 120 both hit, while 79 and 121 miss. The last check
// goes past the edge by the smallest fixed point step, 1/65536.
TEST_F(ButtonTest, HotspotBordersBelongToTheButton) {
    button->Enable();
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {
        {100, 50, true}, {80, 40, true},  {120, 60, true},  {120, 40, true}, {80, 60, true},
        {121, 50, false}, {100, 61, false}, {79, 50, false}, {100, 39, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(c.hit, button->HitTest(mw::Vector2(FixedPoint(c.x), FixedPoint(c.y)), true, true));
    }
    // A fraction past the edge misses.
    EXPECT_FALSE(button->HitTest(mw::Vector2(FixedPoint::FromRaw((120 << 16) + 1), FixedPoint(50)), true, true));
}

// A hit needs the button visible or onlyIfVisible off, and also unlocked or respectLock off. The
// two conditions are independent, so a hidden and locked button is hit only when both flags are
// off.
TEST_F(ButtonTest, VisibilityAndLockMatterOnlyWhenAsked) {
    button->Enable();
    const mw::Vector2 centre(FixedPoint(100), FixedPoint(50));
    struct Case {
        bool visible, locked, onlyIfVisible, respectLock, hit;
    } cases[] = {
        {true, false, true, true, true},    {false, false, true, true, false}, {false, false, false, true, true},
        {true, true, true, true, false},    {true, true, true, false, true},   {false, true, false, false, true},
        {false, true, true, false, false},  {false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.visible << c.locked << c.onlyIfVisible << c.respectLock);
        button->SetVisible(c.visible);
        button->SetLocked(c.locked);
        EXPECT_EQ(c.visible, button->IsVisible());
        EXPECT_EQ(c.locked, button->IsLocked());
        EXPECT_EQ(c.hit, button->HitTest(centre, c.onlyIfVisible, c.respectLock));
    }
}

TEST_F(ButtonTest, TheHotspotIsThatOfTheFrameShown) {
    // A look whose hotspot shrinks to the left half on its second frame, and one without any.
    testsupport::TileAnimSpec spec;
    testsupport::TileAnimSequenceSpec& active = spec.Sequence("Active");
    const testsupport::TileAnimImage white = testsupport::TileAnimImage::Solid(40, 20, 0xFFFFFFFFu);
    active.Frame(white).Frame(white);
    // With the origin (20, 10) placed at (100, 50), the first frame's hotspot covers x 80 to 120
    // and the second's x 80 to 100. The point at x 110 therefore hits and then misses, while x 100
    // still hits as the border.
    active.PointOnAllFrames("Origin", {20, 10}).Rect("Hotspot0", {{0, 0, 40, 20}, {0, 0, 20, 20}});
    spec.Sequence("Inactive").Frame(white).PointOnAllFrames("Origin", {20, 10});
    kit.WriteAnim("Shrinking", spec);
    // Declared before the button so that it outlives it.
    mw::TileAnimData shrinking("Shrinking", false, false);
    Button b(&shrinking, engine, mw::Vector3(FixedPoint(100), FixedPoint(50), FixedPoint(10)));
    b.Enable();
    const mw::Vector2 right(FixedPoint(110), FixedPoint(50));
    EXPECT_TRUE(b.HitTest(right, true, true));
    b.GetAnimation()->SetCurrentFrame(1);
    EXPECT_FALSE(b.HitTest(right, true, true));
    EXPECT_TRUE(b.HitTest(mw::Vector2(FixedPoint(100), FixedPoint(50)), true, true));
    // No "Hotspot0": nothing hits, not even the origin of the world.
    b.Disable();
    // Both flags are off, so neither visibility nor a lock can account for the miss.
    EXPECT_FALSE(b.HitTest(mw::Vector2(FixedPoint(100), FixedPoint(50)), false, false));
    // Since borders count as inside, an absent hotspot treated as an empty rectangle at zero would
    // be hit by this very point.
    EXPECT_FALSE(b.HitTest(mw::Vector2(), false, false));
}

// The two-dimensional setters keep depth 10, SetDepth keeps x and y, and only the Vector3 form
// replaces all three.
TEST_F(ButtonTest, PositionSettersKeepOrChangeTheDepth) {
    button->SetPosition(mw::Vector2(FixedPoint(30), FixedPoint(40)));
    EXPECT_EQ(mw::Vector3(FixedPoint(30), FixedPoint(40), FixedPoint(10)), button->GetPosition());
    button->SetPosition(FixedPoint(31), FixedPoint(41));
    EXPECT_EQ(mw::Vector3(FixedPoint(31), FixedPoint(41), FixedPoint(10)), button->GetPosition());
    button->SetDepth(FixedPoint(5));
    EXPECT_EQ(mw::Vector3(FixedPoint(31), FixedPoint(41), FixedPoint(5)), button->GetPosition());
    button->SetPosition(mw::Vector3(FixedPoint(1), FixedPoint(2), FixedPoint(3)));
    EXPECT_EQ(mw::Vector3(FixedPoint(1), FixedPoint(2), FixedPoint(3)), button->GetPosition());
}

TEST_F(ButtonTest, DeletingTheButtonTakesItsAnimationOutOfTheEngine) {
    mw::TileAnimation* anim = button->GetAnimation();
    ASSERT_TRUE(engine.HasAnimation(anim));
    button.reset();
    // Asks whether the list is empty instead of passing the old pointer, which is not used once
    // the button is gone. This also shows that the button left no other animation behind.
    EXPECT_TRUE(engine.GetAnimations().empty());
}

} // namespace
