#ifndef MW_COPYTEXTURE_H
#define MW_COPYTEXTURE_H

#include <cstdint>
#include <vector>

namespace mw {

class GLTexture;

// One glCopyTexSubImage2D: the framebuffer rectangle at (x, y), rows counted from the
// bottom, lands at the same place in the texture.
struct CopyPiece {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

// Largest piece of a copy; pieces are powers of two.
static const std::int32_t kCopyPieceWidth = 256;
static const std::int32_t kCopyPieceHeight = 128;

// A power of two (or 0) stays; anything else becomes twice its highest set bit, cut to 16
// bits (so values of 32768 or more that are not powers of two become 0).
std::uint32_t RoundUpToPowerOf2(std::uint32_t value);

// Appends the pieces that cover the area (x, y, width, height): columns of 256 and rows
// of 128 pixels, each piece rounded up to powers of two, columns outer. A piece that would
// leave boundWidth x boundHeight moves back inside, and is cut when it is larger.
void AddCopyPieces(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   std::int32_t boundWidth, std::int32_t boundHeight, std::vector<CopyPiece>& pieces);

// Copies each piece from the framebuffer into the texture bound now.
void CopyPiecesToBoundTexture(const std::vector<CopyPiece>& pieces);

// Draws the source into the back buffer, bottom-aligned to the screen, and copies what
// the screen shows of it into the destination, which takes the source's size first.
void CopyTexture(GLTexture& source, GLTexture& destination);

} // namespace mw

#endif
