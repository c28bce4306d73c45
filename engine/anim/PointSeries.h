#ifndef MW_POINTSERIES_H
#define MW_POINTSERIES_H

#include <cstdint>

namespace mw {

// One named point per frame of a sequence, in whole animation pixels. The points live in
// the animation data's decoded tables; the series only looks at them.
class PointSeries {
public:
    struct Point {
        std::int16_t x;
        std::int16_t y;
    };
    // A frame without a point: both coordinates -32768 (stored as 0x8000).
    static const Point NIL;

    PointSeries() : m_Hash(0), m_FrameCount(0), m_pPoints(nullptr) {}
    PointSeries(std::uint32_t hash, std::uint32_t frameCount, const Point* points)
        : m_Hash(hash), m_FrameCount(frameCount), m_pPoints(points) {}

    std::uint32_t GetHash() const { return m_Hash; }
    std::uint32_t GetFrameCount() const { return m_FrameCount; }
    // The point of a frame; a frame beyond the series answers NIL.
    Point GetPoint(std::uint32_t frame) const { return frame < m_FrameCount ? m_pPoints[frame] : NIL; }
    static bool IsNil(const Point& p) { return p.x == NIL.x && p.y == NIL.y; }

private:
    std::uint32_t m_Hash;
    std::uint32_t m_FrameCount;
    const Point* m_pPoints;
};

} // namespace mw

#endif
