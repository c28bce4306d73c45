/*
 * Collects points into a fixed array and keeps a bounding box that serves as a quick reject for
 * the point test. AddPoint and Move feed the box through Widen, which only ever grows it.
 * IsPointInShape counts edge crossings, and Union uses that test on both outlines to choose the
 * points it keeps.
 */
#include "engine/core/Shape.h"

#include <GLES/gl.h>

namespace mw {

FixedPoint Shape::s_TouchPointSeparation = FixedPoint(3);

namespace {

FixedPoint Abs(FixedPoint v) { return v < FixedPoint() ? -v : v; }

} // namespace

Shape::Shape() : m_Points(), m_Count(0), m_Bounds() {}

void Shape::Widen(const Vector2& p) {
    if (p.x < m_Bounds.left) m_Bounds.left = p.x;
    if (p.x > m_Bounds.right) m_Bounds.right = p.x;
    if (p.y < m_Bounds.top) m_Bounds.top = p.y;
    if (p.y > m_Bounds.bottom) m_Bounds.bottom = p.y;
}

void Shape::AddPoint(const Vector2& p) {
    if (m_Count >= kMaxPoints) return;
    if (m_Count > 0) {
        const Vector2& last = m_Points[m_Count - 1];
        // With the separation at 3 and the last point at (10, 10), a point at (12, 12) is dropped,
        // while (13, 10) is kept.
        if (Abs(p.x - last.x) < s_TouchPointSeparation && Abs(p.y - last.y) < s_TouchPointSeparation) return;
        Widen(p);
    } else {
        // The first point sets the box outright; widening the zero box would pull the origin into
        // it.
        m_Bounds = Rectangle(p.x, p.y, p.x, p.y);
    }
    m_Points[m_Count++] = p;
}

bool Shape::IsPointInShape(const Vector2& p) const {
    if (m_Count == 0) return false;
    if (p.x < m_Bounds.left || p.x > m_Bounds.right || p.y < m_Bounds.top || p.y > m_Bounds.bottom) return false;
    bool inside = false;
    for (std::int32_t i = 1; i <= m_Count; ++i) {
        const Vector2& a = m_Points[i - 1];
        const Vector2& b = m_Points[i == m_Count ? 0 : i];
        // Counted when exactly one end lies below p.y, so a.y never equals b.y here.
        const bool counts = (b.y < p.y) ? (a.y >= p.y) : (a.y < p.y);
        if (!counts) continue;
        // For a = (0, 0), b = (10, 10) and p.y = 5 the ratio is 0.5 and x is 5, so a point at x =
        // 8 flips the result.
        const FixedPoint x = b.x + (a.x - b.x) * ((p.y - b.y) / (a.y - b.y));
        if (x < p.x) inside = !inside;
    }
    return inside;
}

void Shape::Move(const Vector2& from, const Vector2& to) {
    const Vector2 delta = to - from;
    for (std::int32_t i = 0; i < m_Count; ++i) {
        m_Points[i] += delta;
        Widen(m_Points[i]);
    }
}

void Shape::Union(Shape& other) {
    // Both tests are made against the outlines as they were.
    Vector2 kept[kMaxPoints];
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < m_Count && count < kMaxPoints; ++i)
        if (!other.IsPointInShape(m_Points[i])) kept[count++] = m_Points[i];
    for (std::int32_t i = 0; i < other.m_Count && count < kMaxPoints; ++i)
        if (!IsPointInShape(other.m_Points[i])) kept[count++] = other.m_Points[i];
    for (std::int32_t i = 0; i < count; ++i) m_Points[i] = kept[i];
    m_Count = count;
}

void Shape::Draw() {
    if (m_Count < 2) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FIXED, 0, m_Points);
    glDrawArrays(GL_LINE_LOOP, 0, m_Count);
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace mw
