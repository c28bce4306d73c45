#ifndef MW_TEXTSURFACE_H
#define MW_TEXTSURFACE_H

#include <cstdint>
#include <list>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/text/TextBlock.h"
#include "engine/text/TextProperties.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace mw {

class Font;

// A drawable that shows any number of text blocks. Each block is laid out once with its
// font into arrays sized at Initialise for a number of glyphs, and drawn every frame from
// them, with an optional drop shadow. Callers Clear and draw again to change the text.
class TextSurface : public Animation {
public:
    TextSurface();
    ~TextSurface() override;

    // Sizes the surface and its arrays (72 bytes per glyph). A second call replaces the
    // arrays, and with them the blocks laid out in the old ones.
    void Initialise(std::uint32_t width, std::uint32_t height, std::uint32_t glyphCapacity);

    // Adds one block aligned in the rectangle. A text that does not fit the remaining
    // capacity is dropped.
    void DrawText(const char* text, Font* font, const Rectangle& rectangle, const TextProperties& style);
    // The same aligned on the point (x, y).
    void DrawText(const char* text, Font* font, FixedPoint x, FixedPoint y, const TextProperties& style);
    // Removes every block; the arrays stay.
    void Clear();

    void SetClearColor(const Vector3& colour) { m_ClearColor = colour; }
    Vector3 GetClearColor() const { return m_ClearColor; }
    void SetClearAlpha(const FixedPoint& alpha) { m_ClearAlpha = alpha; }
    FixedPoint GetClearAlpha() const { return m_ClearAlpha; }
    std::uint32_t GetWidth() const { return m_Width; }
    std::uint32_t GetHeight() const { return m_Height; }
    std::uint32_t GetGlyphCapacity() const { return m_GlyphCapacity; }
    std::uint32_t GetTrianglesUsed() const { return m_TrianglesUsed; }
    const std::list<TextBlock>& GetBlocks() const { return m_Blocks; }

    void SetPosition(const Vector3& position) { m_Position = position; }
    void SetPosition(FixedPoint x, FixedPoint y) { m_Position = Vector3(x, y, m_Position.z); }

    void Update(std::uint32_t ms) override;
    void Draw() override;
    // Inside when x <= point.x <= x + width and y <= point.y <= y + height (whole pixels).
    bool HitTest(const Vector2& point) const override;
    bool HitTestBounds(const Vector2& point) const override;

private:
    Vector3 m_ClearColor;
    FixedPoint m_ClearAlpha;
    std::uint32_t m_Width;
    std::uint32_t m_Height;
    std::uint32_t m_GlyphCapacity;
    std::uint32_t m_TrianglesUsed;
    std::vector<std::int16_t> m_Positions; // six (x, y) vertices per glyph
    std::vector<FixedPoint> m_TexCoords;   // six (u, v) pairs per glyph
    std::list<TextBlock> m_Blocks;
};

} // namespace mw

#endif
