#include "tools/titlegen/Label.h"

#include <algorithm>

#include "tools/writers/FontWriter.h"

namespace titlegen {

namespace {

const int kGlyphAdvance = 6; // face columns per character, with one blank column
const int kGlyphRows = 7;

std::uint32_t Darker(std::uint32_t rgba) {
    const std::uint32_t r = (rgba >> 24) & 0xFF, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF;
    return ((r / 2) << 24) | ((g / 2) << 16) | ((b / 2) << 8) | 0xFF;
}

// White on dark panels, black on light ones.
std::uint32_t InkFor(std::uint32_t rgba) {
    const std::uint32_t r = (rgba >> 24) & 0xFF, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF;
    return (r * 299 + g * 587 + b * 114) / 1000 > 140 ? 0x000000FFu : 0xFFFFFFFFu;
}

int TextWidth(const std::string& text, int scale) {
    return text.empty() ? 0 : (static_cast<int>(text.size()) * kGlyphAdvance - 1) * scale;
}

// The largest scale (1 to 4) at which both lines fit across and down with a margin.
int FitScale(int width, int height, const std::string& a, const std::string& b) {
    for (int scale = 4; scale > 1; --scale) {
        const int across = std::max(TextWidth(a, scale), TextWidth(b, scale));
        const int down = (2 * kGlyphRows + 3) * scale;
        if (across + 4 <= width && down + 4 <= height) return scale;
    }
    return 1;
}

} // namespace

void DrawText(testsupport::TileAnimImage& image, int x, int y, const std::string& text, int scale,
              std::uint32_t rgba) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t* columns = testsupport::PlaceholderGlyphColumns(text[i]);
        if (!columns) continue;
        const int left = x + static_cast<int>(i) * kGlyphAdvance * scale;
        for (int col = 0; col < 5; ++col)
            for (int row = 0; row < kGlyphRows; ++row) {
                if (!(columns[col] & (1 << row))) continue;
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx) {
                        const int px = left + col * scale + sx, py = y + row * scale + sy;
                        if (px >= 0 && py >= 0 && px < image.width && py < image.height) image.At(px, py) = rgba;
                    }
            }
    }
}

testsupport::TileAnimImage MakePanel(int width, int height, std::uint32_t rgba, const std::string& line1,
                                     const std::string& line2, int frame, int frames) {
    testsupport::TileAnimImage image(width, height, rgba);
    const std::uint32_t border = Darker(rgba);
    const int edge = std::max(1, std::min(width, height) / 32);
    image.Fill(0, 0, width, edge, border);
    image.Fill(0, height - edge, width, edge, border);
    image.Fill(0, 0, edge, height, border);
    image.Fill(width - edge, 0, edge, height, border);

    const int scale = FitScale(width, height, line1, line2);
    const std::uint32_t ink = InkFor(rgba);
    const bool two = !line2.empty() && (2 * kGlyphRows + 3) * scale + 2 <= height;
    const int block = (two ? 2 * kGlyphRows + 3 : kGlyphRows) * scale;
    const int top = (height - block) / 2;
    DrawText(image, (width - TextWidth(line1, scale)) / 2, top, line1, scale, ink);
    if (two) DrawText(image, (width - TextWidth(line2, scale)) / 2, top + (kGlyphRows + 3) * scale, line2, scale, ink);

    // The frame mark: one slot per frame along the bottom, this frame's filled.
    if (frames > 1 && height > 4 * edge) {
        const int slot = std::max(1, (width - 2 * edge) / frames);
        image.Fill(edge + frame * slot, height - 3 * edge, std::max(1, slot - 1), 2 * edge, ink);
    }
    return image;
}

std::uint32_t ColourFor(const std::string& name) {
    std::uint32_t h = 5381;
    for (unsigned char c : name) h = h * 33 + c;
    // A hue from the hash at full saturation, mixed with grey so text stays readable.
    const int hue = static_cast<int>(h % 360), sector = hue / 60, f = (hue % 60) * 255 / 60;
    int r = 0, g = 0, b = 0;
    switch (sector) {
        case 0: r = 255; g = f; break;
        case 1: r = 255 - f; g = 255; break;
        case 2: g = 255; b = f; break;
        case 3: g = 255 - f; b = 255; break;
        case 4: r = f; b = 255; break;
        default: r = 255; b = 255 - f; break;
    }
    r = (r * 3 + 96) / 4; g = (g * 3 + 96) / 4; b = (b * 3 + 96) / 4;
    return (static_cast<std::uint32_t>(r) << 24) | (static_cast<std::uint32_t>(g) << 16) |
           (static_cast<std::uint32_t>(b) << 8) | 0xFFu;
}

} // namespace titlegen
