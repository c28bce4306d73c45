#ifndef MW_POINT_H
#define MW_POINT_H

#include <cstdint>

namespace mw {

// A whole-number point, in tile units where the tiled background uses it.
struct Point {
    std::int32_t x;
    std::int32_t y;

    Point() : x(0), y(0) {}
    Point(std::int32_t px, std::int32_t py) : x(px), y(py) {}
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
};

} // namespace mw

#endif
