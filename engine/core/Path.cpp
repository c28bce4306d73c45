#include "engine/core/Path.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/math/Real.h"

namespace mw {

namespace {

// Every refusal of a path text goes through here: one debug line naming the fault.
bool Refuse(const char* format, ...) __attribute__((format(printf, 1, 2)));

bool Refuse(const char* format, ...) {
    va_list args;
    va_start(args, format);
    RefuseFileV("Path::Initialise", "", format, args);
    va_end(args);
    return false;
}

// Whole numbers of the level text become 16.16 by a shift, wrapping like the number type.
bool ReadWhole(std::istream& in, FixedPoint& out) {
    std::int32_t v = 0;
    if (!(in >> v)) return false;
    out = FixedPoint(v);
    return true;
}

bool ReadCount(std::istream& in, const char* what, std::int32_t least, std::int32_t& count) {
    if (!(in >> count)) return Refuse("no %s count", what);
    if (count < least) return Refuse("bad %s count %d", what, static_cast<int>(count));
    return true;
}

// The points are read into a list of their own that grows only with what the stream
// really holds, so a huge count in a short text allocates nothing up front. last is the
// path's point so far, or null: arc lengths go on increasing from it.
bool ReadPoints(std::istream& in, const Path::SplinePoint* last, std::vector<Path::SplinePoint>& points) {
    std::int32_t count = 0;
    if (!ReadCount(in, "point", 1, count)) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        Path::SplinePoint p;
        if (!ReadWhole(in, p.m_Position.x) || !ReadWhole(in, p.m_Position.y) || !ReadWhole(in, p.m_Tangent.x) ||
            !ReadWhole(in, p.m_Tangent.y) || !ReadWhole(in, p.m_Parameter) || !ReadWhole(in, p.m_ArcLength)) {
            return Refuse("bad or missing value in point %d of %d", static_cast<int>(i), static_cast<int>(count));
        }
        // The segment search relies on arc lengths that increase along the whole path,
        // across an appended text too.
        if (!points.empty()) last = &points.back();
        if (last && p.m_ArcLength <= last->m_ArcLength) {
            return Refuse("arc length does not increase at point %d", static_cast<int>(i));
        }
        points.push_back(p);
    }
    return true;
}

bool ReadTriggers(std::istream& in, std::vector<Path::TriggerPoint>& triggers) {
    std::int32_t count = 0;
    if (!ReadCount(in, "trigger", 0, count)) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        Path::TriggerPoint t;
        if (!ReadWhole(in, t.m_Parameter) || !(in >> t.m_Id)) {
            return Refuse("bad or missing value in trigger %d of %d", static_cast<int>(i), static_cast<int>(count));
        }
        triggers.push_back(t);
    }
    return true;
}

FixedPoint Lerp(FixedPoint a, FixedPoint b, FixedPoint f) { return a + (b - a) * f; }

Vector2 Lerp(const Vector2& a, const Vector2& b, FixedPoint f) { return a + (b - a) * f; }

} // namespace

Path::Path() {}

Path::~Path() {}

bool Path::Initialise(std::istream& in) {
    std::vector<SplinePoint> points;
    std::vector<TriggerPoint> triggers;
    if (!ReadPoints(in, m_Points.empty() ? nullptr : &m_Points.back(), points)) return false;
    if (!ReadTriggers(in, triggers)) return false;
    m_Points.insert(m_Points.end(), points.begin(), points.end());
    m_Triggers.insert(m_Triggers.end(), triggers.begin(), triggers.end());
    return true;
}

FixedPoint Path::GetArcLength() const { return m_Points.empty() ? FixedPoint() : m_Points.back().m_ArcLength; }

FixedPoint Path::GetParameterAtConstantSpeed(FixedPoint time, FixedPoint speed) const {
    const GameHost* host = GameHost::s_pGameHost;
    const FixedPoint ticks(host ? static_cast<int>(host->m_FrameTicks) : 1);
    return ((time * speed) / (ticks * FP_RAW(0x444))) / GetArcLength();
}

FixedPoint Path::GetParameterWithEaseInOut(FixedPoint time, FixedPoint speed) const {
    const FixedPoint u = GetParameterAtConstantSpeed(time, speed);
    return (FP_RAW(0x11999) - mw::cos(u * FixedPoint(180))) / FixedPoint(2);
}

FixedPoint Path::GetParameterWithSuddenInOut(FixedPoint time, FixedPoint speed) const {
    const FixedPoint u = GetParameterAtConstantSpeed(time, speed);
    return FixedPoint(2) * u - GetParameterWithEaseInOut(time, speed);
}

void Path::Interpolate(FixedPoint u, Vector2& position, Vector2& tangent, FixedPoint& parameter,
                       FixedPoint& arcLength) {
    if (m_Points.empty()) {
        position = Vector2();
        tangent = Vector2();
        parameter = FixedPoint();
        arcLength = FixedPoint();
        return;
    }
    const FixedPoint length = GetArcLength();
    const FixedPoint s = u * length;
    CheckTiggers(s);

    const SplinePoint* at = nullptr;
    if (s.Raw() < 1)
        at = &m_Points.front();
    else if (s >= length || m_Points.size() == 1)
        at = &m_Points.back();
    if (at) {
        position = at->m_Position;
        tangent = at->m_Tangent;
        parameter = at->m_Parameter;
        arcLength = at->m_ArcLength;
        return;
    }

    // Binary search for the segment holding s; once lo and hi are neighbours the segment
    // is lo, so the search ends whatever the arc lengths.
    std::size_t lo = 0;
    std::size_t hi = m_Points.size() - 1;
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (s < m_Points[mid].m_ArcLength) {
            hi = mid;
        } else if (s < m_Points[mid + 1].m_ArcLength) {
            lo = mid;
            break;
        } else {
            lo = mid;
        }
    }
    const SplinePoint& a = m_Points[lo];
    const SplinePoint& b = m_Points[lo + 1];
    const FixedPoint f = (s - a.m_ArcLength) / (b.m_ArcLength - a.m_ArcLength) + FixedPoint(1) / length;
    position = Lerp(a.m_Position, b.m_Position, f);
    tangent = Lerp(a.m_Tangent, b.m_Tangent, f);
    parameter = Lerp(a.m_Parameter, b.m_Parameter, f);
    arcLength = Lerp(a.m_ArcLength, b.m_ArcLength, f);
}

Vector2 Path::Interpolate(FixedPoint u) {
    Vector2 position, tangent;
    FixedPoint parameter, arcLength;
    Interpolate(u, position, tangent, parameter, arcLength);
    return position;
}

void Path::CheckTiggers(FixedPoint) {}

} // namespace mw
