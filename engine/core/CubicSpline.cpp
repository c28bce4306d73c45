/*
 * Builds a smooth curve through a list of points and samples or draws it in fixed point.
 * Initialize turns the points into one cubic record each, GetSample picks a record by the whole
 * part of t and evaluates it at the fraction, and Draw takes its curve from GetSample. Until
 * Initialize succeeds, sampling gives a default vector and drawing does nothing.
 */
#include "engine/core/CubicSpline.h"

#include <GLES/gl.h>

#include <vector>

namespace mw {

// The points are drawn straight from the records, one record apart.
static_assert(sizeof(Vector3) == 12 && sizeof(CubicSpline::Coefficients) == 48, "records must be plain GL_FIXED triples");

CubicSpline::CubicSpline() {}

CubicSpline::~CubicSpline() { Reset(); }

void CubicSpline::Initialize(const Vector3* points, std::uint32_t count, bool closed) {
    // A spline already set up keeps its points; Reset has to come before new ones are accepted.
    if (IsInitialized()) return;
    // The open tangents read the second point, so one point is not a curve.
    if (points == nullptr || count < 2) return;

    const std::uint32_t n = count;
    m_PointCount = n;
    m_bClosed = closed;
    // Four points make four segments when closed, three when open. The records still number four,
    // and an open curve's last one gets only a and b here.
    m_SegmentCount = closed ? n : n - 1;
    m_Coefficients.assign(n, Coefficients());
    Coefficients* k = m_Coefficients.data();
    const FixedPoint three(3);
    for (std::uint32_t i = 0; i < n; ++i) k[i].a = points[i];

    if (closed) {
        // Adding n before subtracting 1 keeps the unsigned index from going below zero at the
        // first point.
        for (std::uint32_t i = 0; i < n; ++i) k[i].b = (points[(i + 1) % n] - points[(i + n - 1) % n]) / three;
    } else {
        k[0].b = (points[1] - points[0]) / three;
        for (std::uint32_t i = 1; i + 1 < n; ++i) k[i].b = (points[i + 1] - points[i - 1]) / three;
        k[n - 1].b = (points[n - 1] - points[n - 2]) / three;
    }

    const FixedPoint two(2);
    for (std::uint32_t i = 0; i < m_SegmentCount; ++i) {
        const std::uint32_t j = (i + 1 == n) ? 0 : i + 1;
        const Vector3& pi = points[i];
        const Vector3& pj = points[j];
        // With these c and d the segment reaches the next point with that point's tangent, so
        // neighbours join smoothly. In one coordinate, points 0 and 3 with tangents 1 give c = 6
        // and d = -4: the end value is 1 + 6 - 4 = 3 and the end slope 1 + 12 - 12 = 1.
        k[i].c = three * (pj - pi) - two * k[i].b - k[j].b;
        k[i].d = two * (pi - pj) + k[i].b + k[j].b;
    }
}

void CubicSpline::Reset() {
    // Releases the memory too.
    std::vector<Coefficients>().swap(m_Coefficients);
    m_SegmentCount = 0;
    m_PointCount = 0;
}

Vector3 CubicSpline::GetSample(FixedPoint t) const {
    if (!IsInitialized()) return Vector3();
    std::int32_t whole = t.Raw() >> 16;
    std::uint32_t i = static_cast<std::uint32_t>(whole);
    if (m_bClosed) {
        i %= m_SegmentCount;
    } else if (whole < 0 || i >= m_PointCount) {
        // Outside the records the end segments carry on.
        i = whole < 0 ? 0 : m_PointCount - 1;
        // The fraction may now leave 0 to 1: with four points, t = 5.5 uses record 3 at 2.5, and t
        // = -0.5 uses record 0 at -0.5.
        whole = static_cast<std::int32_t>(i);
    }
    const FixedPoint f = t - FixedPoint(whole);
    const Coefficients& k = m_Coefficients[i];
    // Multiplying by f step by step keeps small terms: the square of 1/512 alone is finer than a
    // 16.16 step.
    return k.a + k.b * f + (k.c * f) * f + ((k.d * f) * f) * f;
}

void CubicSpline::Draw(std::uint32_t samplesPerSegment) {
    if (!IsInitialized()) return;
    const std::uint32_t k = samplesPerSegment;

    std::vector<Vector3> samples;
    if (k > 0) {
        samples.reserve(static_cast<std::size_t>(m_SegmentCount) * (k + 1u) + 1u);
        const FixedPoint steps(static_cast<unsigned long long>(k) + 1u);
        for (std::uint32_t i = 0; i < m_SegmentCount; ++i)
            for (std::uint32_t j = 0; j <= k; ++j)
                samples.push_back(GetSample(FixedPoint(i) + FixedPoint(j) / steps));
        // The end of the last segment; on a closed curve this t wraps to record 0 and joins the
        // strip to its start.
        samples.push_back(GetSample(FixedPoint(m_SegmentCount)));
    } else {
        samples.reserve(m_PointCount);
        for (std::uint32_t i = 0; i < m_PointCount; ++i) samples.push_back(GetSample(FixedPoint(i)));
    }

    const GLfixed one = FixedPoint(1).Raw();
    glEnableClientState(GL_VERTEX_ARRAY);
    // GL reads this memory when drawing, so each vector must live until its glDrawArrays call.
    glVertexPointer(3, GL_FIXED, 0, samples.data());
    glLineWidthx(FixedPoint(2).Raw());
    glColor4x(one, 0, 0, one);
    glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(samples.size()));

    glVertexPointer(3, GL_FIXED, sizeof(Coefficients), &m_Coefficients[0].a);
    glPointSizex(FixedPoint(4).Raw());
    glColor4x(one, one, one, one);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(m_PointCount));

    std::vector<Vector3> handles;
    handles.reserve(static_cast<std::size_t>(m_PointCount) * 2u);
    for (std::uint32_t i = 0; i < m_PointCount; ++i) {
        // Each handle runs through its point, one tangent length to either side.
        handles.push_back(m_Coefficients[i].a - m_Coefficients[i].b);
        handles.push_back(m_Coefficients[i].a + m_Coefficients[i].b);
    }
    glVertexPointer(3, GL_FIXED, 0, handles.data());
    glColor4x(0, one, 0, one);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(handles.size()));

    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace mw
