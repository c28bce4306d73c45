/*
 * Checks mw::Rectangle's containment test by running a table of rectangles against one box from
 * (10, 20) to (110, 70). Sharing an edge still counts as contained, while reaching past an edge by
 * the smallest possible amount does not, so the table fixes the comparisons as inclusive on all
 * four sides.
 */
#include "engine/math/Rectangle.h"

#include <gtest/gtest.h>

namespace {

using mw::FixedPoint;
using mw::FP_RAW;
using mw::Rectangle;

Rectangle Rect(double l, double t, double r, double b) {
    return Rectangle(FixedPoint(l), FixedPoint(t), FixedPoint(r), FixedPoint(b));
}

TEST(Rectangle, ContainsRectangle) {
    const Rectangle box = Rect(10, 20, 110, 70);
    // Raw 1 is 1/65536, the finest difference 16.16 can hold, so no looser comparison slips
    // between "sharing" and "one step out".
    const FixedPoint step = FP_RAW(1);
    const struct { Rectangle other; bool contained; const char* what; } cases[] = {
        {box, true, "itself"},
        {Rect(10, 30, 50, 40), true, "sharing the left edge"},
        {Rect(50, 20, 60, 30), true, "sharing the top edge"},
        {Rect(50, 30, 110, 40), true, "sharing the right edge"},
        {Rect(50, 30, 60, 70), true, "sharing the bottom edge"},
        {Rectangle(box.left - step, box.top, box.right, box.bottom), false, "one step out on the left"},
        {Rectangle(box.left, box.top - step, box.right, box.bottom), false, "one step out at the top"},
        {Rectangle(box.left, box.top, box.right + step, box.bottom), false, "one step out on the right"},
        {Rectangle(box.left, box.top, box.right, box.bottom + step), false, "one step out at the bottom"},
        {Rect(60, 50, 20, 30), true, "inside but not well-formed: edges are tested one by one"},
        {Rect(200, 300, 250, 350), false, "far away"},
        {Rect(0, 0, 200, 200), false, "around it"},
    };
    for (const auto& c : cases) EXPECT_EQ(box.ContainsRectangle(c.other), c.contained) << c.what;
    // Equal edges pass inclusive comparisons, so a default rectangle contains another one.
    EXPECT_TRUE(Rectangle().ContainsRectangle(Rectangle()));
}

} // namespace
