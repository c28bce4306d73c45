/*
 * Copies one texture into another by way of the framebuffer: the source is drawn as a quad, then
 * read back into the destination in pieces. AddCopyPieces only plans the rectangles and
 * CopyPiecesToBoundTexture issues them, so the destination must be bound between the two. The
 * drawing uses the matrices current at the call and overwrites what the back buffer held there.
 */
#include "engine/screen/CopyTexture.h"

#include <GLES/gl.h>

#include <algorithm>

#include "engine/gl/GLTexture.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"

namespace mw {

namespace {

// Moves the span back inside 0..bound, cutting it when it is longer than the bound.
void ClampSpan(std::int32_t& start, std::int32_t& length, std::int32_t bound) {
    // Shifting comes before cutting, so a span that fits keeps its length: start 256, length 64,
    // bound 300 gives start 236. The overlap with the previous piece is harmless, as each pixel is
    // copied to its own place again.
    if (start + length > bound) start = bound - length;
    if (start < 0) {
        start = 0;
        length = std::min(length, bound);
    }
}

std::int32_t WholePixels(FixedPoint v) {
    return (v < FixedPoint() ? -v : v).ToInt();
}

// Storage for a copy target: a pixel type GL accepts with the texture's own format.
PixelFormat::ePixelFormat CopyTypeFor(const GLTexture& texture) {
    return texture.GetGLFormat() == GL_RGB ? PixelFormat::eRGB565 : PixelFormat::eUnsignedByte;
}

} // namespace

std::uint32_t RoundUpToPowerOf2(std::uint32_t value) {
    // 0 passes this test too, since 0 & 0xFFFFFFFF is 0.
    if ((value & (value - 1u)) == 0u) return value;
    std::uint32_t high = 1u;
    while (value >>= 1) high <<= 1;
    // For 72 the loop leaves high at 64, and the result is 128.
    return (high << 1) & 0xFFFFu;
}

void AddCopyPieces(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   std::int32_t boundWidth, std::int32_t boundHeight, std::vector<CopyPiece>& pieces) {
    // An empty area or bound appends nothing; pieces already in the vector are kept.
    if (width <= 0 || height <= 0 || boundWidth <= 0 || boundHeight <= 0) return;
    for (std::int32_t cx = 0; cx < width; cx += kCopyPieceWidth) {
        const std::uint32_t columnWidth = static_cast<std::uint32_t>(std::min(kCopyPieceWidth, width - cx));
        for (std::int32_t cy = 0; cy < height; cy += kCopyPieceHeight) {
            const std::uint32_t rowHeight = static_cast<std::uint32_t>(std::min(kCopyPieceHeight, height - cy));
            // A 300 x 200 area with equal bounds gives columns at x 0 (256 wide) and 236 (64
            // wide), each with rows at y 0 and 72, 128 high. Only a piece cut by ClampSpan can
            // have a size that is not a power of two.
            CopyPiece p = {x + cx, y + cy, static_cast<std::int32_t>(RoundUpToPowerOf2(columnWidth)),
                           static_cast<std::int32_t>(RoundUpToPowerOf2(rowHeight))};
            ClampSpan(p.x, p.width, boundWidth);
            ClampSpan(p.y, p.height, boundHeight);
            pieces.push_back(p);
        }
    }
}

void CopyPiecesToBoundTexture(const std::vector<CopyPiece>& pieces) {
    for (const CopyPiece& p : pieces) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.x, p.y, p.width, p.height);
}

void CopyTexture(GLTexture& source, GLTexture& destination) {
    static const GLubyte kQuad[6] = {0, 1, 2, 0, 2, 3};
    const std::int32_t sw = source.GetWidth();
    const std::int32_t sh = source.GetHeight();
    if (destination.GetWidth() != sw || destination.GetHeight() != sh)
        destination.Update(source.GetWidth(), source.GetHeight(), CopyTypeFor(destination), nullptr);

    // Without a screen these stay 0, so no pieces are made and nothing is copied back.
    std::int32_t screenW = 0;
    std::int32_t screenH = 0;
    if (const Screen* screen = ScreenManager::Get()) {
        const Rectangle& m = screen->m_VirtualPixelMapping;
        screenW = WholePixels(m.right - m.left);
        screenH = WholePixels(m.bottom - m.top);
    }

    // Alpha test and blending would drop or mix source texels, and culling could reject the quad
    // by its winding. All three are left disabled on return.
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    // Bottom-aligned, so that the texture's row 0 is the framebuffer's bottom row and the
    // copy back lands where it came from, whatever the screen's height.
    const GLfixed one = FixedPoint(1).Raw();
    const GLfixed z = FixedPoint(10).Raw();
    // Negative when the texture is taller than the screen: 240 - 256 puts the top at -16, and the
    // uppermost texture rows fall outside.
    const GLfixed top = FixedPoint(screenH - sh).Raw();
    const GLfixed bottom = FixedPoint(screenH).Raw();
    const GLfixed right = FixedPoint(sw).Raw();
    const GLfixed vertices[12] = {0, top, z, 0, bottom, z, right, bottom, z, right, top, z};
    const GLfixed texCoords[8] = {0, one, 0, 0, one, 0, one, one};
    // With a buffer bound, GL would take the pointers below as offsets into it instead of
    // addresses of these arrays.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    source.Bind();
    glVertexPointer(3, GL_FIXED, 0, vertices);
    glTexCoordPointer(2, GL_FIXED, 0, texCoords);
    glColor4x(one, one, one, one);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, kQuad);
    GLTexture::UnBind();
    // The arrays live on this stack frame, so GL must not be left reading from them after the
    // return.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);

    // All of the source that the screen shows, not only its first 320 x 240 pixels.
    const std::int32_t w = std::min(screenW, sw);
    const std::int32_t h = std::min(screenH, sh);
    std::vector<CopyPiece> pieces;
    AddCopyPieces(0, 0, w, h, w, h, pieces);
    destination.Bind();
    CopyPiecesToBoundTexture(pieces);
    GLTexture::UnBind();
}

} // namespace mw
