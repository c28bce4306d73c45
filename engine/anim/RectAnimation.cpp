/*
 * Draws a rectangle from its position and size. The box and vertices are rebuilt on each visible
 * Draw, so the setters only store values.
 */
#include "engine/anim/RectAnimation.h"

#include <GLES/gl.h>

namespace mw {

namespace {

// The shift rounds down, so a raw width of 5 gives halves of 2 and a box 4 wide.
FixedPoint Half(FixedPoint v) { return FixedPoint::FromRaw(v.Raw() >> 1); }

} // namespace

RectAnimation::RectAnimation(FixedPoint width, FixedPoint height) : m_Width(width), m_Height(height) {}

RectAnimation::~RectAnimation() {}

void RectAnimation::Update(std::uint32_t) {}

void RectAnimation::CalculateBoundingBox() {
    m_BoundingBox.left = m_Position.x - Half(m_Width);
    m_BoundingBox.right = m_Position.x + Half(m_Width);
    m_BoundingBox.top = m_Position.y - Half(m_Height);
    m_BoundingBox.bottom = m_Position.y + Half(m_Height);
}

void RectAnimation::SetVertex(int i, FixedPoint x, FixedPoint y) {
    m_Vertices[i * 3] = x;
    m_Vertices[i * 3 + 1] = y;
    m_Vertices[i * 3 + 2] = m_Position.z;
}

// The outline's fifth vertex repeats the first to close the strip; the sixth keeps its old value
// and is not drawn. The filled form is two triangles sharing the left-top to right-bottom
// diagonal.
void RectAnimation::ConfigureVertices() {
    CalculateBoundingBox();
    const Rectangle& b = m_BoundingBox;
    if (m_bOutline) {
        SetVertex(0, b.left, b.top);
        SetVertex(1, b.left, b.bottom);
        SetVertex(2, b.right, b.bottom);
        SetVertex(3, b.right, b.top);
        SetVertex(4, b.left, b.top);
    } else {
        SetVertex(0, b.left, b.top);
        SetVertex(1, b.right, b.bottom);
        SetVertex(2, b.left, b.bottom);
        SetVertex(3, b.left, b.top);
        SetVertex(4, b.right, b.top);
        SetVertex(5, b.right, b.bottom);
    }
}

// Rebuilds the box first, so a move since the last Draw counts.
bool RectAnimation::ContainsPoint(const Vector2& point) {
    CalculateBoundingBox();
    const Rectangle& b = m_BoundingBox;
    return point.x >= b.left && point.x <= b.right && point.y >= b.top && point.y <= b.bottom;
}

void RectAnimation::Draw() {
    if (!m_bVisible) return;
    ConfigureVertices();
    glEnableClientState(GL_VERTEX_ARRAY);
    // Stride 0 means tightly packed, so FixedPoint must stay a bare 32-bit 16.16 value.
    glVertexPointer(3, GL_FIXED, 0, m_Vertices);
    glEnable(GL_BLEND);
    glColor4x(m_Color.x.Raw(), m_Color.y.Raw(), m_Color.z.Raw(), m_Alpha.Raw());
    if (m_bOutline) {
        glLineWidthx(m_LineWidth.Raw());
        glDrawArrays(GL_LINE_STRIP, 0, 5);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
}

} // namespace mw
