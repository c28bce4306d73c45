// The touch gamepad as a top window of the kit's stack: touches through the platform's
// input service, the raw controller state read right after the windows took the input.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "engine/input/Buttons.h"
#include "engine/input/Input.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/WindowManager.h"
#include "framework/ui/VirtualGamepadOverlay.h"
#include "tests/support/SceneKit.h"

namespace {

using mw::FixedPoint;
using mwfw::VirtualGamepadOverlay;

static_assert(std::has_virtual_destructor<VirtualGamepadOverlay::ButtonArea>::value,
              "areas are deleted through their base");

mw::Rectangle Rect(int l, int t, int r, int b) {
    return mw::Rectangle(FixedPoint(l), FixedPoint(t), FixedPoint(r), FixedPoint(b));
}
mw::Vector2 P(int x, int y) { return mw::Vector2(FixedPoint(x), FixedPoint(y)); }

// A window under the overlay that counts the input passed on to it.
class UnderWindow : public mw::Window {
public:
    void Draw() override {}
    bool HandleInput() override {
        ++offered;
        return true;
    }
    int offered = 0;
};

class VirtualGamepadOverlayTest : public ::testing::Test {
protected:
    VirtualGamepadOverlayTest() {
        mw::WindowManager::sm_pInstance->OpenWindow(&under, false);
        mw::WindowManager::sm_pInstance->OpenWindow(&pad, true);
        // Copies the button word once the windows have handled the input, so raw holds the state
        // of the last frame pumped and is stale until the next Pump().
        kit.afterInput = [this] { raw = mw::Input::s_pInput->m_ControllerState.m_Buttons; };
    }
    // The orientation lives in the shared screen manager, so it goes back to 0 for the next test.
    // Both windows are closed here because the window manager was given pointers to members that
    // die right after this body.
    ~VirtualGamepadOverlayTest() override {
        mw::ScreenManager::Get()->SetOrientation(0);
        mw::WindowManager::sm_pInstance->CloseWindow(&pad);
        mw::WindowManager::sm_pInstance->CloseWindow(&under);
    }

    // One flag per area in the order of GetAreas(), so an index here is the area's index in the
    // layout.
    std::vector<bool> DownFlags() const {
        std::vector<bool> down;
        for (const VirtualGamepadOverlay::ButtonArea* a : pad.GetAreas()) down.push_back(a->IsButtonDown());
        return down;
    }

    testsupport::SceneKit kit;
    VirtualGamepadOverlay pad;
    UnderWindow under;
    std::uint32_t raw = 0;
};

TEST_F(VirtualGamepadOverlayTest, TheDefaultLayoutHasEightRectanglesInItsOrder) {
    struct Row {
        std::uint32_t bits;
        int l, t, r, b;
    } rows[] = {
        {0x8, 50, 100, 95, 145},  {0x2, 100, 150, 145, 195}, {0x4, 150, 100, 195, 145}, {0x1, 100, 50, 145, 95},
        {0x10, 250, 100, 295, 145}, {0x20, 300, 100, 345, 145}, {0x40, 0, 50, 45, 95},    {0x80, 200, 50, 245, 95},
    };
    // This disc has to be gone afterwards: eight areas, not nine, show that the default layout
    // replaces what was there.
    pad.AddCirculaturButtonArea(0x400, P(10, 10), FixedPoint(5));
    pad.InitializeWithDefaultLayout();
    ASSERT_EQ(8u, pad.GetAreas().size());
    for (std::size_t i = 0; i < 8; ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(testing::Message() << "area " << i);
        const auto* rect = dynamic_cast<const VirtualGamepadOverlay::RectButton*>(pad.GetAreas()[i]);
        ASSERT_NE(nullptr, rect);
        EXPECT_EQ(row.bits, rect->GetButtonBits());
        EXPECT_FALSE(rect->IsButtonDown());
        // Every corner is inside; a pixel beyond any edge is not.
        for (const mw::Vector2& in : {P(row.l, row.t), P(row.r, row.b), P(row.l, row.b), P(row.r, row.t)}) {
            unsigned long bits = 0;
            EXPECT_TRUE(pad.GetButtonForPoint(in, bits));
            EXPECT_EQ(row.bits, bits);
        }
        // Each point leaves through one edge only, so the four edges are tested separately; x 95
        // is still inside the first area and 96 is not.
        for (const mw::Vector2& out :
             {P(row.l - 1, row.t), P(row.r + 1, row.b), P(row.l, row.t - 1), P(row.r, row.b + 1)})
            EXPECT_FALSE(rect->IsPointInButton(out));
    }
    // A miss must leave the caller's value untouched, hence a start value that no area of this
    // layout gives.
    unsigned long bits = 0xDEAD;
    EXPECT_FALSE(pad.GetButtonForPoint(P(400, 250), bits));
    EXPECT_EQ(0xDEADu, bits);
}

TEST_F(VirtualGamepadOverlayTest, TheDpadTurnsWithTheOrientationAndTheOtherBitsDoNot) {
    // Rows: orientation; what left, right, down and up give.
    const std::uint32_t table[4][4] = {
        {0x8, 0x4, 0x2, 0x1}, {0x1, 0x2, 0x8, 0x4}, {0x2, 0x1, 0x4, 0x8}, {0x4, 0x8, 0x1, 0x2}};
    // The unturned bits for left, right, down and up, in the column order of the table.
    // Orientation 1 moves each direction a quarter turn clockwise (left 0x8 becomes up 0x1),
    // orientation 2 a quarter turn the other way (left becomes down 0x2), and orientation 3 a half
    // turn (left becomes right 0x4).
    const std::uint32_t from[4] = {0x8, 0x4, 0x2, 0x1};
    for (std::uint32_t o = 0; o < 4; ++o) {
        std::uint32_t all = 0;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(table[o][i], VirtualGamepadOverlay::TurnDpadBits(from[i], o)) << o << " " << i;
            all |= table[o][i];
        }
        // Directions held together turn one by one: each row holds all four bits, so 0xF stays
        // 0xF.
        EXPECT_EQ(all, VirtualGamepadOverlay::TurnDpadBits(0xF, o));
        // Bits 4 to 10 pass through while left turns beside them: for orientation 1, 0x7F8 becomes
        // 0x7F1.
        EXPECT_EQ(0x7F0u | table[o][0], VirtualGamepadOverlay::TurnDpadBits(0x7F0 | 0x8, o));
    }
    // An orientation past 3 leaves the bits as they are.
    EXPECT_EQ(0x8u, VirtualGamepadOverlay::TurnDpadBits(0x8, 4));
}

// The whole path: a held touch on each area of the default layout, with the screen
// turned each way, becomes the raw controller state; the input goes on to the window below.
TEST_F(VirtualGamepadOverlayTest, AHeldTouchBecomesTheRawControllerStateTurnedWithTheScreen) {
    pad.InitializeWithDefaultLayout();
    struct Case {
        int x, y;
        std::uint32_t gives[4]; // per orientation
        std::size_t area;
    } cases[] = {
        {70, 120, {0x8, 0x1, 0x2, 0x4}, 0},   {120, 170, {0x2, 0x8, 0x4, 0x1}, 1},
        {170, 120, {0x4, 0x2, 0x1, 0x8}, 2},  {120, 70, {0x1, 0x4, 0x8, 0x2}, 3},
        {270, 120, {0x10, 0x10, 0x10, 0x10}, 4}, {320, 120, {0x20, 0x20, 0x20, 0x20}, 5},
        {20, 70, {0x40, 0x40, 0x40, 0x40}, 6}, {220, 70, {0x80, 0x80, 0x80, 0x80}, 7},
    };
    for (const Case& c : cases) {
        // Down in the upright screen, so the touch keeps its virtual point when it turns.
        mw::ScreenManager::Get()->SetOrientation(0);
        kit.Touch(c.x, c.y);
        kit.Pump();
        for (std::uint32_t o = 0; o < 4; ++o) {
            SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " orientation " << o);
            mw::ScreenManager::Get()->SetOrientation(o);
            const int before = under.offered;
            kit.Pump();
            EXPECT_EQ(c.gives[o], raw);
            EXPECT_EQ(c.gives[o], pad.GetButtonBits());
            EXPECT_EQ(before + 1, under.offered);
            // The down flags follow the area touched, not the turned direction, so the same index
            // is expected in every orientation.
            std::vector<bool> down(8, false);
            down[c.area] = true;
            EXPECT_EQ(down, DownFlags());
        }
        mw::ScreenManager::Get()->SetOrientation(0);
        kit.Lift();
        kit.Pump();
        EXPECT_EQ(0u, raw);
        EXPECT_EQ(std::vector<bool>(8, false), DownFlags());
    }
}

// The point (50, 50) lies in both areas. The result is the first area's bits alone, not 0x30, and
// the second area is not marked as down.
TEST_F(VirtualGamepadOverlayTest, TheFirstAreaAddedWinsWhereAreasOverlap) {
    pad.AddRectButtonArea(0x10, Rect(0, 0, 100, 100));
    pad.AddCirculaturButtonArea(0x20, P(50, 50), FixedPoint(30));
    kit.Touch(50, 50);
    kit.Pump(2);
    EXPECT_EQ(0x10u, raw);
    EXPECT_EQ((std::vector<bool>{true, false}), DownFlags());
    // Below the square's bottom edge at 100 and 60 from the disc's centre, twice its radius, so
    // moving the touch here releases the button.
    kit.Touch(50, 110);
    kit.Pump();
    EXPECT_EQ(0u, raw);
    // The same two areas in the other order let the disc win, which shows that the order counts
    // and not the shape.
    pad.ClearButtonArea();
    EXPECT_TRUE(pad.GetAreas().empty());
    pad.AddCirculaturButtonArea(0x20, P(50, 50), FixedPoint(30));
    pad.AddRectButtonArea(0x10, Rect(0, 0, 100, 100));
    kit.Touch(50, 50);
    kit.Pump();
    EXPECT_EQ(0x20u, raw);
    kit.Touch(5, 5); // in the square only
    kit.Pump();
    EXPECT_EQ(0x10u, raw);
}

TEST_F(VirtualGamepadOverlayTest, ACircularAreaHoldsThePointsOfItsDisc) {
    // A point is inside when its squared distance is at most the squared radius. A radius one raw
    // step under 10 loses the point at distance 10. A radius of -10 must hold nothing, though its
    // square alone would admit the centre. From -32000 to 32000 the difference is 64000, more than
    // a 16.16 number can hold; wrapped to 32 bits it would be -1536 and the point would seem
    // inside.
    struct Case {
        mw::Vector2 centre;
        FixedPoint radius;
        mw::Vector2 point;
        bool inside;
    } cases[] = {
        {P(100, 100), FixedPoint(10), P(100, 100), true},
        {P(100, 100), FixedPoint(10), P(110, 100), true},  // on the circle
        {P(100, 100), FixedPoint(10), P(100, 90), true},
        {P(100, 100), FixedPoint(10), P(107, 107), true},  // 98 <= 100
        {P(100, 100), FixedPoint(10), P(108, 108), false}, // 128 > 100: inside the square, outside the disc
        {P(100, 100), FixedPoint(10), P(111, 100), false},
        {P(100, 100), FixedPoint::FromRaw((10 << 16) - 1), P(110, 100), false},
        {P(100, 100), FixedPoint(0), P(100, 100), true},
        {P(100, 100), FixedPoint(-10), P(100, 100), false},
        // Far points: the squares need 64 bits.
        {P(0, 0), FixedPoint(32000), P(20000, 20000), true},
        {P(0, 0), FixedPoint(32000), P(-23000, 23000), false},
        {P(-32000, -32000), FixedPoint(32767), P(32000, 32000), false},
        {P(0, 0), FixedPoint::FromRaw(0x7FFFFFFF), P(-32767, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x.ToInt() << "," << c.point.y.ToInt() << " r " << c.radius.Raw());
        VirtualGamepadOverlay::CircularButton area(0x10, c.centre, c.radius);
        EXPECT_EQ(c.inside, area.IsPointInButton(c.point));
    }
}

TEST_F(VirtualGamepadOverlayTest, AreasDrawHalfTransparentRedWhileDownAndWhiteOtherwise) {
    pad.AddRectButtonArea(0x10, Rect(10, 10, 60, 60));
    pad.AddCirculaturButtonArea(0x20, P(200, 100), FixedPoint(30));
    kit.Pump();
    // Half of white or red over the black screen comes to about 128 a channel.
    const testsupport::Rgba white{128, 128, 128, 255};
    const testsupport::Rgba red{128, 0, 0, 255};
    const testsupport::Rgba black{0, 0, 0, 255};
    // Lets each channel be off by two for rounding and leaves alpha out. The bytes widen to int
    // before the subtraction, so a difference can be negative.
    auto near = [](testsupport::Rgba a, testsupport::Rgba b) {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    };
    EXPECT_TRUE(near(white, kit.Pixel(30, 30)));
    EXPECT_TRUE(near(white, kit.Pixel(200, 100)));
    EXPECT_TRUE(near(white, kit.Pixel(200, 75)));
    EXPECT_TRUE(near(black, kit.Pixel(225, 125))); // in the square round the disc only
    EXPECT_TRUE(near(black, kit.Pixel(100, 30)));
    kit.Touch(200, 100);
    kit.Pump(2);
    EXPECT_TRUE(near(red, kit.Pixel(200, 100)));
    EXPECT_TRUE(near(white, kit.Pixel(30, 30)));
}

} // namespace
