// RGB and HSV conversions of the brushes' colour laws.
#include <gtest/gtest.h>

#include "framework/canvas/Color.h"

using mw::FixedPoint;
using mw::Vector3;
namespace color = mwfw::color;

namespace {

Vector3 V(double x, double y, double z) { return Vector3(FixedPoint(x), FixedPoint(y), FixedPoint(z)); }

} // namespace

// Grey and black have no hue: this float overload reports -1 for them, while the fixed-point one
// tested below gives 0. Row {0.2, 0.4, 0.4} works out as value 0.4, saturation (0.4 - 0.2) / 0.4 =
// 0.5 and hue 180.
TEST(ColorTest, FloatRgbToHsv) {
    const struct {
        float r, g, b, h, s, v;
    } cases[] = {
        {1, 0, 0, 0, 1, 1},        {0.5f, 0.5f, 0.5f, -1, 0, 0.5f}, {0, 0, 1, 240, 1, 1},
        {0, 1, 0, 120, 1, 1},      {1, 0, 1, 300, 1, 1},            {0, 0, 0, -1, 0, 0},
        {1, 0.5f, 0, 30, 1, 1},    {0.2f, 0.4f, 0.4f, 180, 0.5f, 0.4f},
    };
    for (const auto& c : cases) {
        // No case expects 99, so an output the call failed to write shows up as a mismatch.
        float h = 99, s = 99, v = 99;
        color::rgb_to_hsv(c.r, c.g, c.b, &h, &s, &v);
        EXPECT_FLOAT_EQ(c.h, h) << c.r << " " << c.g << " " << c.b;
        EXPECT_FLOAT_EQ(c.s, s);
        EXPECT_FLOAT_EQ(c.v, v);
    }
}

TEST(ColorTest, FixedRgbToHsvUsesItsInputAsWorkingStorage) {
    const struct {
        Vector3 rgb, hsv;
    } cases[] = {
        {V(1, 0, 0), V(0, 1, 1)},
        {V(0, 0, 1), V(240, 1, 1)},
        {V(0, 1, 0), V(120, 1, 1)},
        {V(1, 0, 1), V(300, 1, 1)},
        {V(0.5, 0.5, 0.5), V(0, 0, 0.5)},
        {V(0, 0, 0), V(0, 0, 0)},
        {V(1, 1, 0), V(60, 1, 1)}, // a tie goes to red
    };
    for (const auto& c : cases) {
        // The call writes over its first argument, so it gets a copy and the table row stays
        // intact for the failure message.
        Vector3 rgb = c.rgb, hsv(FixedPoint(7), FixedPoint(7), FixedPoint(7));
        color::rgb_to_hsv(rgb, hsv);
        EXPECT_EQ(c.hsv, hsv) << c.rgb.x.ToDouble() << " " << c.rgb.y.ToDouble() << " " << c.rgb.z.ToDouble();
    }
    // Dividing by the value 0.5 gives (1, 0.5, 0); the saturation is then 1, so spreading changes
    // nothing more, and the hue is 60 * 0.5 = 30.
    Vector3 dim = V(0.5, 0.25, 0), hsv;
    color::rgb_to_hsv(dim, hsv);
    EXPECT_EQ(V(1, 0.5, 0), dim); // divided by its value, then spread over the saturation
    EXPECT_EQ(FixedPoint(30), hsv.x);
}

// The hue comes back shifted by whole turns into 0 up to but not including 360: 780 - 720 = 60,
// -1000 + 1080 = 80, and 360 becomes 0.
TEST(ColorTest, HsvToRgbBringsTheHueIntoOneTurnInPlace) {
    const struct {
        Vector3 hsv, rgb;
        FixedPoint hueAfter;
    } cases[] = {
        {V(120, 1, 1), V(0, 1, 0), FixedPoint(120)},
        {V(-60, 1, 1), V(1, 0, 1), FixedPoint(300)},
        {V(360, 1, 1), V(1, 0, 0), FixedPoint()},
        {V(780, 1, 0.5), V(0.5, 0.5, 0), FixedPoint(60)},
        {V(240, 1, 1), V(0, 0, 1), FixedPoint(240)},
        {V(200, 0, 0.25), V(0.25, 0.25, 0.25), FixedPoint(200)},
        {V(-1000, 1, 1), V(2.0 / 3, 1, 0), FixedPoint(80)},
    };
    for (const auto& c : cases) {
        Vector3 hsv = c.hsv, rgb;
        color::hsv_to_rgb(hsv, rgb);
        EXPECT_EQ(c.hueAfter, hsv.x) << c.hsv.x.ToDouble();
        // Hue 80 has red at (120 - 80) / 60 = 2/3, which binary fixed point cannot hold exactly,
        // hence the tolerance.
        EXPECT_NEAR(c.rgb.x.ToDouble(), rgb.x.ToDouble(), 1e-4) << c.hsv.x.ToDouble();
        EXPECT_NEAR(c.rgb.y.ToDouble(), rgb.y.ToDouble(), 1e-4) << c.hsv.x.ToDouble();
        EXPECT_NEAR(c.rgb.z.ToDouble(), rgb.z.ToDouble(), 1e-4) << c.hsv.x.ToDouble();
    }
}
