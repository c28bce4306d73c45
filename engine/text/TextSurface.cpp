/*
 * Keeps laid-out text in two shared vertex arrays and draws it block by block. Initialise sizes
 * the arrays, DrawText appends a text's vertices and a TextBlock that locates them, and Draw
 * replays the blocks in the order they were added. m_TrianglesUsed marks how far the arrays are
 * filled, so it must change together with the block list. Blocks hold plain font pointers, so each
 * font must live until its blocks are cleared or no longer drawn.
 */
#include "engine/text/TextSurface.h"

#include <GLES/gl.h>

#include "engine/text/Font.h"
#include "engine/math/SnapToPixel.h"

namespace mw {

namespace {

// Where a text of the given extent starts between two edges: 0 near, 1 far, 2 centred.
FixedPoint Align(std::int32_t align, FixedPoint nearEdge, FixedPoint farEdge, FixedPoint extent) {
    // The cases serve both alignment enums, whose values agree: 1 is right or bottom, 2 is centre
    // or middle.
    switch (align) {
    case 1:
        return farEdge - extent;
    case 2: {
        // Halved by an arithmetic shift of the 16.16 value.
        const std::int64_t sum = static_cast<std::int64_t>(nearEdge.Raw()) + farEdge.Raw() - extent.Raw();
        return FixedPoint::FromRaw(WrapTo32(sum >> 1));
    }
    default:
        return nearEdge;
    }
}

} // namespace

TextSurface::TextSurface()
    : m_ClearColor(), m_ClearAlpha(), m_Width(0), m_Height(0), m_GlyphCapacity(0), m_TrianglesUsed(0) {}

TextSurface::~TextSurface() {}

void TextSurface::Initialise(std::uint32_t width, std::uint32_t height, std::uint32_t glyphCapacity) {
    m_Width = width;
    m_Height = height;
    m_GlyphCapacity = glyphCapacity;
    m_TrianglesUsed = 0;
    // Blocks point into the arrays by vertex index; they cannot outlive them.
    m_Blocks.clear();
    const std::size_t values = static_cast<std::size_t>(glyphCapacity) * Font::kValuesPerGlyph;
    // Swapping with a new vector also gives back the old memory when the capacity shrinks.
    std::vector<std::int16_t>(values).swap(m_Positions);
    std::vector<FixedPoint>(values).swap(m_TexCoords);
}

void TextSurface::DrawText(const char* text, Font* font, const Rectangle& rectangle, const TextProperties& style) {
    if (!font) return;
    std::uint32_t triangles = 0;
    font->MeasureText(text, &triangles);
    // FormatText has no bound of its own, so the room is checked first. A capacity of 100 glyphs
    // allows 200 triangles, and a text that would pass that is dropped whole.
    if (static_cast<std::uint64_t>(m_TrianglesUsed) + triangles > 2ull * m_GlyphCapacity) return;

    TextBlock block;
    block.font = font;
    block.rectangle = rectangle;
    block.style = style;
    // Six s16 and six 16.16 values per triangle already used.
    const std::size_t offset = static_cast<std::size_t>(m_TrianglesUsed) * 6;
    Vector2 extent;
    std::uint32_t laidOut = 0;
    font->FormatText(text, m_Positions.data() + offset, m_TexCoords.data() + offset, laidOut, &extent);
    block.extentWidth = extent.x;
    block.extentHeight = extent.y;
    block.originX = SnapToPixel(Align(style.horizontalAlign, rectangle.left, rectangle.right, extent.x));
    block.originY = SnapToPixel(Align(style.verticalAlign, rectangle.top, rectangle.bottom, extent.y));
    // With 10 triangles used, the values start at offset 60 and the vertices at 30, as each vertex
    // takes two values.
    block.firstVertex = 3 * m_TrianglesUsed;
    block.triangleCount = laidOut;
    m_Blocks.push_back(block);
    m_TrianglesUsed += laidOut;
}

void TextSurface::DrawText(const char* text, Font* font, FixedPoint x, FixedPoint y, const TextProperties& style) {
    // In a rectangle of no size, left-aligned text starts at x, right-aligned text ends there and
    // centred text lies around it.
    DrawText(text, font, Rectangle(x, y, x, y), style);
}

void TextSurface::Clear() {
    m_Blocks.clear();
    m_TrianglesUsed = 0;
}

void TextSurface::Update(std::uint32_t) {}

// Tests the surface's whole area, edges included, whether or not text lies under the point.
bool TextSurface::HitTest(const Vector2& point) const {
    const FixedPoint x = m_Position.x, y = m_Position.y;
    return x <= point.x && point.x <= x + FixedPoint(m_Width) && y <= point.y && point.y <= y + FixedPoint(m_Height);
}

bool TextSurface::HitTestBounds(const Vector2& point) const { return HitTest(point); }

void TextSurface::Draw() {
    if (!m_bVisible || m_Blocks.empty()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Set once for all blocks, which differ only in their first vertex. GL ES takes these as
    // memory addresses only while no array buffer is bound.
    glVertexPointer(2, GL_SHORT, 0, m_Positions.data());
    glTexCoordPointer(2, GL_FIXED, 0, m_TexCoords.data());
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);

    glPushMatrix();
    glTranslatex(SnapToPixel(m_Position.x).Raw(), SnapToPixel(m_Position.y).Raw(), m_Position.z.Raw());
    for (const TextBlock& block : m_Blocks) {
        block.font->GetTexture().Bind();
        // Saved per block, so one block's origin does not add to the next one's.
        glPushMatrix();
        glTranslatex(block.originX.Raw(), block.originY.Raw(), 0);
        const GLsizei vertices = static_cast<GLsizei>(3 * block.triangleCount);
        const TextProperties& s = block.style;
        // Drawn before the text, from the same vertices, so that the text covers its shadow.
        if (s.shadow) {
            glColor4x(s.shadowColour.x.Raw(), s.shadowColour.y.Raw(), s.shadowColour.z.Raw(), s.shadowAlpha.Raw());
            // Whole pixels to 16.16: an offset of -2 becomes -131072.
            const GLfixed dx = static_cast<GLfixed>(s.shadowOffsetX) * 0x10000;
            const GLfixed dy = static_cast<GLfixed>(s.shadowOffsetY) * 0x10000;
            glTranslatex(dx, dy, 0);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(block.firstVertex), vertices);
            // Undone so that the text itself lands on the block's origin.
            glTranslatex(-dx, -dy, 0);
        }
        glColor4x(s.colour.x.Raw(), s.colour.y.Raw(), s.colour.z.Raw(), s.alpha.Raw());
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(block.firstVertex), vertices);
        glPopMatrix();
    }
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}

} // namespace mw
