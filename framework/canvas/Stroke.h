#ifndef MWFW_STROKE_H
#define MWFW_STROKE_H

#include <cstdint>
#include <vector>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"

namespace mwfw {

// The stylus path of one drag as a list of samples. The owner feeds the pen position and
// the milliseconds since the previous feed on every update; a sample is kept only once
// both the time and the distance since the last kept sample reach their tolerances, and
// each kept sample carries the distance travelled and the time spent along the samples
// so far. Brushes read the samples and the totals.
class Stroke {
public:
    enum ePointType { eFirst = 0, eMiddle = 1, eLast = 2 };

    struct Point {
        std::uint32_t m_iType = eFirst;
        mw::Vector2 m_vPosition;
        mw::FixedPoint m_Time;      // stroke time when kept (16.16 seconds)
        mw::FixedPoint m_Distance;  // along the samples so far
        mw::FixedPoint m_AccumTime; // sum of the time steps between samples
    };

    // The size of a stroke: distance and time.
    struct Accumulation {
        mw::FixedPoint m_Distance;
        mw::FixedPoint m_Time;
    };

    // Room made at construction, so that ordinary strokes never grow the list.
    static const std::size_t kReservedPoints = 300;

    Stroke();
    virtual ~Stroke();

    void SetStrokeSampleTolerances(mw::FixedPoint distance, mw::FixedPoint time);
    // Pen down: an empty list (its room kept), not finished.
    void BeginStroking();
    // One pen position and the milliseconds since the previous call (ignored for the
    // first sample).
    void UpdateStroke(mw::Vector2& position, std::uint32_t milliseconds);
    // Pen up: the last sample becomes the last point.
    void EndStroking();

    // The last sample's distance and accumulated time; {0, 0} without samples.
    void GetStrokeSize(Accumulation& size) const;
    // Copies the sample at index; false (point unchanged) past the samples kept.
    bool GetStrokePoint(std::uint16_t index, Point& point) const;
    // Samples kept, as the brushes count them (at most 65535 are reachable).
    std::uint16_t GetPointCount() const;

    bool IsFinished() const { return m_bFinished; }
    mw::FixedPoint GetTime() const { return m_Time; }
    mw::FixedPoint GetDistanceTolerance() const { return m_DistanceTolerance; }
    mw::FixedPoint GetTimeTolerance() const { return m_TimeTolerance; }

private:
    mw::FixedPoint m_Time;
    mw::FixedPoint m_DistanceTolerance;
    mw::FixedPoint m_TimeTolerance;
    bool m_bFinished = false;
    std::vector<Point> m_tPoints;
};

} // namespace mwfw

#endif
