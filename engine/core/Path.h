#ifndef MW_PATH_H
#define MW_PATH_H

#include <cstdint>
#include <istream>
#include <vector>

#include "engine/core/EventSource.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"

namespace mw {

// A 2D path from a level file: points with a tangent, a carried parameter and the arc
// length from the start, which level objects follow at constant speed or with eased
// starts and stops. Between two points everything is linear; the tangents are carried,
// they do not bend the position.
class Path : public EventSource<Path> {
public:
    struct SplinePoint {
        Vector2 m_Position;
        Vector2 m_Tangent;
        FixedPoint m_Parameter;
        FixedPoint m_ArcLength; // from the first point; increases along the path
    };
    struct TriggerPoint {
        FixedPoint m_Parameter;
        std::uint32_t m_Id;
    };

    Path();
    virtual ~Path();

    // Appends what the stream holds: N, then N times x, y, tangent x, tangent y,
    // parameter and arc length as whole numbers, then T, then T times parameter and id.
    // Level text is outside input: a stream that ends early, a count below 1 (points) or
    // 0 (triggers), or arc lengths that do not increase (also from the path's last point
    // to an appended text's first) leave the path as it was, with a debug line, and
    // answer false.
    bool Initialise(std::istream& in);

    FixedPoint GetArcLength() const;
    // u runs from 0 at the start to 1.0 at the end: time in seconds, speed in path units
    // per sixtieth of a second, scaled by the host's frame ticks.
    FixedPoint GetParameterAtConstantSpeed(FixedPoint time, FixedPoint speed) const;
    // (1.1 - cos(u * 180)) / 2: 0.05 at the start, 1.05 at the end.
    FixedPoint GetParameterWithEaseInOut(FixedPoint time, FixedPoint speed) const;
    // 2u minus the eased value.
    FixedPoint GetParameterWithSuddenInOut(FixedPoint time, FixedPoint speed) const;

    // The state of the path at u (0..1 over the whole path). An empty path gives zeros.
    void Interpolate(FixedPoint u, Vector2& position, Vector2& tangent, FixedPoint& parameter,
                     FixedPoint& arcLength);
    Vector2 Interpolate(FixedPoint u);

    // Triggers are kept but never fired.
    void CheckTiggers(FixedPoint s);

    const std::vector<SplinePoint>& GetPoints() const { return m_Points; }
    const std::vector<TriggerPoint>& GetTriggers() const { return m_Triggers; }

private:
    std::vector<SplinePoint> m_Points;
    std::vector<TriggerPoint> m_Triggers;
};

} // namespace mw

#endif
