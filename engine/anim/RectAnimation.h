#ifndef MW_RECTANIMATION_H
#define MW_RECTANIMATION_H

#include <cstdint>

#include "engine/anim/Animation.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace mw {

// A solid or outlined rectangle of one colour, centred on its position, that an animation
// engine holds like any sprite.
class RectAnimation : public Animation {
public:
    RectAnimation(FixedPoint width, FixedPoint height);
    ~RectAnimation() override;

    void Update(std::uint32_t ms) override;
    void Draw() override;

    void SetColor(const Vector3& color) { m_Color = color; }
    void SetAlpha(const FixedPoint& alpha) { m_Alpha = alpha; }
    void SetWidth(const FixedPoint& width) { m_Width = width; }
    void SetHeight(const FixedPoint& height) { m_Height = height; }
    void SetLineWidth(const FixedPoint& lineWidth) { m_LineWidth = lineWidth; }
    // An outline is a closed line strip; otherwise the rectangle is filled.
    void SetOutline(bool outline) { m_bOutline = outline; }
    void SetPosition(const Vector3& position) { m_Position = position; }

    const Vector3& GetColor() const { return m_Color; }
    FixedPoint GetAlpha() const { return m_Alpha; }
    FixedPoint GetWidth() const { return m_Width; }
    FixedPoint GetHeight() const { return m_Height; }
    FixedPoint GetLineWidth() const { return m_LineWidth; }
    bool GetOutline() const { return m_bOutline; }

    // The box centred on the position, halves by an arithmetic shift.
    void CalculateBoundingBox();
    // The box, then the six (filled) or five (outline) vertices at the position's depth.
    void ConfigureVertices();
    // Inside the box, edges included. Not the engine's HitTest, which stays the base's.
    bool ContainsPoint(const Vector2& point);

    const Rectangle& GetBoundingBox() const { return m_BoundingBox; }
    // x, y, z of each of the six vertices.
    const FixedPoint* GetVertices() const { return m_Vertices; }

private:
    void SetVertex(int i, FixedPoint x, FixedPoint y);

    Vector3 m_Color;
    FixedPoint m_Alpha{1};
    FixedPoint m_Width;
    FixedPoint m_Height;
    FixedPoint m_LineWidth{3};
    bool m_bOutline = false;
    Rectangle m_BoundingBox;
    FixedPoint m_Vertices[6 * 3] = {};
};

} // namespace mw

#endif
