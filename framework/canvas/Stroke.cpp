/*
 * Records a stroke as a thinned list of points with running distance and time. BeginStroking
 * empties the list, each UpdateStroke may add a point, and EndStroking marks the last one kept;
 * the getters read the list at any moment.
 */
#include "framework/canvas/Stroke.h"

#include <limits>

namespace mwfw {

namespace {

// Milliseconds as 16.16 seconds, truncated (1 ms is 0x41); long pauses stay positive.
mw::FixedPoint Seconds(std::uint32_t milliseconds) {
    // Widened to 64 bits first, as the shift would overflow 32 bits from 65536 ms on.
    const std::uint64_t raw = (static_cast<std::uint64_t>(milliseconds) << 16) / 1000u;
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    return mw::FixedPoint::FromRaw(static_cast<std::int32_t>(raw < limit ? raw : limit));
}

} // namespace

Stroke::Stroke() { m_tPoints.reserve(kReservedPoints); }

Stroke::~Stroke() {}

void Stroke::SetStrokeSampleTolerances(mw::FixedPoint distance, mw::FixedPoint time) {
    m_DistanceTolerance = distance;
    m_TimeTolerance = time;
}

void Stroke::BeginStroking() {
    m_tPoints.clear();
    m_bFinished = false;
}

void Stroke::UpdateStroke(mw::Vector2& position, std::uint32_t milliseconds) {
    if (m_tPoints.empty()) {
        // The clock restarts here, not in BeginStroking, and the first call's milliseconds are
        // ignored.
        m_Time = mw::FixedPoint();
        Point first;
        first.m_iType = eFirst;
        first.m_vPosition = position;
        m_tPoints.push_back(first);
        return;
    }
    // Advances even when the sample is dropped, so elapsed counts from the last kept point, not
    // from the last call.
    m_Time += Seconds(milliseconds);
    const Point& last = m_tPoints.back();
    const mw::FixedPoint elapsed = m_Time - last.m_Time;
    const mw::FixedPoint separation = position.separation(last.m_vPosition);
    // A point is kept only when both tolerances are reached; a long wait without movement adds
    // nothing.
    if (elapsed < m_TimeTolerance || separation < m_DistanceTolerance) return;
    Point next;
    next.m_iType = eMiddle;
    next.m_vPosition = position;
    next.m_Time = m_Time;
    next.m_Distance = last.m_Distance + separation;
    next.m_AccumTime = last.m_AccumTime + elapsed;
    m_tPoints.push_back(next);
}

void Stroke::EndStroking() {
    // A stroke of one point changes from eFirst to eLast.
    if (!m_tPoints.empty()) m_tPoints.back().m_iType = eLast;
    m_bFinished = true;
}

void Stroke::GetStrokeSize(Accumulation& size) const {
    size = Accumulation();
    if (m_tPoints.empty()) return;
    size.m_Distance = m_tPoints.back().m_Distance;
    size.m_Time = m_tPoints.back().m_AccumTime;
}

bool Stroke::GetStrokePoint(std::uint16_t index, Point& point) const {
    if (index >= m_tPoints.size()) return false;
    point = m_tPoints[index];
    return true;
}

std::uint16_t Stroke::GetPointCount() const {
    // Held at 65535, since a plain cast would turn 65536 points into 0.
    return static_cast<std::uint16_t>(m_tPoints.size() < 0xFFFFu ? m_tPoints.size() : 0xFFFFu);
}

} // namespace mwfw
