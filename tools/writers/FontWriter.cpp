#include "tools/writers/FontWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/writers/ByteWriter.h"

namespace testsupport {

namespace {

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::uint16_t PowerOfTwoAtLeast(int n) {
    int p = 8;
    while (p < n && p < 32768) p *= 2;
    return static_cast<std::uint16_t>(p);
}

std::int32_t TexCoord(int texel, int size) {
    return size ? static_cast<std::int32_t>((static_cast<std::int64_t>(texel) << 16) / size) : 0;
}

// Shelf packing left to right, one texel of gap around each picture so neighbours never
// bleed into each other. Answers the height used.
int Pack(const FontSpec& spec, int width, std::vector<std::pair<int, int>>& at) {
    at.assign(spec.glyphs.size(), std::make_pair(-1, -1));
    int x = 0, y = 0;
    const int rowHeight = spec.lineHeight + 1;
    for (std::size_t i = 0; i < spec.glyphs.size(); ++i) {
        if (!spec.glyphs[i].packed) continue;
        const int w = spec.glyphs[i].record.width;
        if (x > 0 && x + w > width) {
            x = 0;
            y += rowHeight;
        }
        at[i] = std::make_pair(x, y);
        x += w + 1;
    }
    return y + rowHeight;
}

// The classic 5 x 7 face, five column bytes per character from 32 to 126, bit 0 at the top.
const std::uint8_t kFace5x7[95][5] = {
    {0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x5F, 0x00, 0x00}, {0x00, 0x07, 0x00, 0x07, 0x00},
    {0x14, 0x7F, 0x14, 0x7F, 0x14}, {0x24, 0x2A, 0x7F, 0x2A, 0x12}, {0x23, 0x13, 0x08, 0x64, 0x62},
    {0x36, 0x49, 0x55, 0x22, 0x50}, {0x00, 0x05, 0x03, 0x00, 0x00}, {0x00, 0x1C, 0x22, 0x41, 0x00},
    {0x00, 0x41, 0x22, 0x1C, 0x00}, {0x08, 0x2A, 0x1C, 0x2A, 0x08}, {0x08, 0x08, 0x3E, 0x08, 0x08},
    {0x00, 0x50, 0x30, 0x00, 0x00}, {0x08, 0x08, 0x08, 0x08, 0x08}, {0x00, 0x60, 0x60, 0x00, 0x00},
    {0x20, 0x10, 0x08, 0x04, 0x02}, {0x3E, 0x51, 0x49, 0x45, 0x3E}, {0x00, 0x42, 0x7F, 0x40, 0x00},
    {0x42, 0x61, 0x51, 0x49, 0x46}, {0x21, 0x41, 0x45, 0x4B, 0x31}, {0x18, 0x14, 0x12, 0x7F, 0x10},
    {0x27, 0x45, 0x45, 0x45, 0x39}, {0x3C, 0x4A, 0x49, 0x49, 0x30}, {0x01, 0x71, 0x09, 0x05, 0x03},
    {0x36, 0x49, 0x49, 0x49, 0x36}, {0x06, 0x49, 0x49, 0x29, 0x1E}, {0x00, 0x36, 0x36, 0x00, 0x00},
    {0x00, 0x56, 0x36, 0x00, 0x00}, {0x08, 0x14, 0x22, 0x41, 0x00}, {0x14, 0x14, 0x14, 0x14, 0x14},
    {0x00, 0x41, 0x22, 0x14, 0x08}, {0x02, 0x01, 0x51, 0x09, 0x06}, {0x32, 0x49, 0x79, 0x41, 0x3E},
    {0x7E, 0x11, 0x11, 0x11, 0x7E}, {0x7F, 0x49, 0x49, 0x49, 0x36}, {0x3E, 0x41, 0x41, 0x41, 0x22},
    {0x7F, 0x41, 0x41, 0x22, 0x1C}, {0x7F, 0x49, 0x49, 0x49, 0x41}, {0x7F, 0x09, 0x09, 0x01, 0x01},
    {0x3E, 0x41, 0x41, 0x51, 0x32}, {0x7F, 0x08, 0x08, 0x08, 0x7F}, {0x00, 0x41, 0x7F, 0x41, 0x00},
    {0x20, 0x40, 0x41, 0x3F, 0x01}, {0x7F, 0x08, 0x14, 0x22, 0x41}, {0x7F, 0x40, 0x40, 0x40, 0x40},
    {0x7F, 0x02, 0x04, 0x02, 0x7F}, {0x7F, 0x04, 0x08, 0x10, 0x7F}, {0x3E, 0x41, 0x41, 0x41, 0x3E},
    {0x7F, 0x09, 0x09, 0x09, 0x06}, {0x3E, 0x41, 0x51, 0x21, 0x5E}, {0x7F, 0x09, 0x19, 0x29, 0x46},
    {0x46, 0x49, 0x49, 0x49, 0x31}, {0x01, 0x01, 0x7F, 0x01, 0x01}, {0x3F, 0x40, 0x40, 0x40, 0x3F},
    {0x1F, 0x20, 0x40, 0x20, 0x1F}, {0x7F, 0x20, 0x18, 0x20, 0x7F}, {0x63, 0x14, 0x08, 0x14, 0x63},
    {0x03, 0x04, 0x78, 0x04, 0x03}, {0x61, 0x51, 0x49, 0x45, 0x43}, {0x00, 0x7F, 0x41, 0x41, 0x00},
    {0x02, 0x04, 0x08, 0x10, 0x20}, {0x00, 0x41, 0x41, 0x7F, 0x00}, {0x04, 0x02, 0x01, 0x02, 0x04},
    {0x40, 0x40, 0x40, 0x40, 0x40}, {0x00, 0x01, 0x02, 0x04, 0x00}, {0x20, 0x54, 0x54, 0x54, 0x78},
    {0x7F, 0x48, 0x44, 0x44, 0x38}, {0x38, 0x44, 0x44, 0x44, 0x20}, {0x38, 0x44, 0x44, 0x48, 0x7F},
    {0x38, 0x54, 0x54, 0x54, 0x18}, {0x08, 0x7E, 0x09, 0x01, 0x02}, {0x08, 0x14, 0x54, 0x54, 0x3C},
    {0x7F, 0x08, 0x04, 0x04, 0x78}, {0x00, 0x44, 0x7D, 0x40, 0x00}, {0x20, 0x40, 0x44, 0x3D, 0x00},
    {0x00, 0x7F, 0x10, 0x28, 0x44}, {0x00, 0x41, 0x7F, 0x40, 0x00}, {0x7C, 0x04, 0x18, 0x04, 0x78},
    {0x7C, 0x08, 0x04, 0x04, 0x78}, {0x38, 0x44, 0x44, 0x44, 0x38}, {0x7C, 0x14, 0x14, 0x14, 0x08},
    {0x08, 0x14, 0x14, 0x18, 0x7C}, {0x7C, 0x08, 0x04, 0x04, 0x08}, {0x48, 0x54, 0x54, 0x54, 0x20},
    {0x04, 0x3F, 0x44, 0x40, 0x20}, {0x3C, 0x40, 0x40, 0x20, 0x7C}, {0x1C, 0x20, 0x40, 0x20, 0x1C},
    {0x3C, 0x40, 0x30, 0x40, 0x3C}, {0x44, 0x28, 0x10, 0x28, 0x44}, {0x0C, 0x50, 0x50, 0x50, 0x3C},
    {0x44, 0x64, 0x54, 0x4C, 0x44}, {0x00, 0x08, 0x36, 0x41, 0x00}, {0x00, 0x00, 0x7F, 0x00, 0x00},
    {0x00, 0x41, 0x36, 0x08, 0x00}, {0x08, 0x04, 0x08, 0x10, 0x08},
};

} // namespace

FontSpec& FontSpec::Glyph(std::uint16_t code, std::uint16_t width, std::int16_t advance, std::int16_t spacing,
                          const std::vector<std::uint8_t>& alpha) {
    Entry e;
    e.record.code = code;
    e.record.width = width;
    e.record.advance = advance;
    e.record.spacing = spacing;
    e.alpha = alpha;
    e.alpha.resize(static_cast<std::size_t>(width) * lineHeight, 0);
    e.packed = true;
    glyphs.push_back(e);
    return *this;
}

FontSpec& FontSpec::Box(std::uint16_t code, std::uint16_t width, std::int16_t advance, std::int16_t spacing,
                        std::uint8_t alpha) {
    return Glyph(code, width, advance, spacing,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(width) * lineHeight, alpha));
}

FontSpec& FontSpec::Record(const FontGlyph& record) {
    Entry e;
    e.record = record;
    glyphs.push_back(e);
    return *this;
}

FontFiles WriteFont(const FontSpec& spec) {
    FontFiles files;
    int widest = 1;
    for (const FontSpec::Entry& e : spec.glyphs)
        if (e.packed) widest = std::max(widest, static_cast<int>(e.record.width) + 1);

    int width = spec.textureWidth ? spec.textureWidth : PowerOfTwoAtLeast(widest);
    int used = Pack(spec, width, files.placements);
    if (!spec.textureWidth) {
        // Grow the width until the texture is no more than twice as high as wide.
        while (used > 2 * width && width < 32768) {
            width *= 2;
            used = Pack(spec, width, files.placements);
        }
    }
    const int height = spec.textureHeight ? spec.textureHeight : PowerOfTwoAtLeast(used);
    files.textureWidth = static_cast<std::uint16_t>(width);
    files.textureHeight = static_cast<std::uint16_t>(height);
    files.ftex.assign(static_cast<std::size_t>(width) * height, 0);

    ByteWriter w;
    w.U16(static_cast<std::uint16_t>(spec.glyphs.size())).U16(spec.lineHeight);
    w.U16(files.textureWidth).U16(files.textureHeight);
    for (std::size_t i = 0; i < spec.glyphs.size(); ++i) {
        const FontSpec::Entry& e = spec.glyphs[i];
        FontGlyph r = e.record;
        if (e.packed) {
            const int gx = files.placements[i].first, gy = files.placements[i].second;
            for (int y = 0; y < spec.lineHeight; ++y)
                for (int x = 0; x < r.width; ++x)
                    if (gx + x < width && gy + y < height)
                        files.ftex[static_cast<std::size_t>(gy + y) * width + gx + x] =
                            e.alpha[static_cast<std::size_t>(y) * r.width + x];
            r.left = TexCoord(gx, width);
            r.right = TexCoord(gx + r.width, width);
            r.top = TexCoord(gy, height);
            r.bottom = TexCoord(gy + spec.lineHeight, height);
        }
        w.S32(r.left).S32(r.right).S32(r.top).S32(r.bottom);
        w.U16(r.code).U16(r.width).S16(r.advance).S16(r.spacing);
    }
    files.fdata = w.Bytes();
    return files;
}

std::string FontBaseName(const std::string& name, unsigned size) { return name + "_" + std::to_string(size); }

void SaveFontFiles(const std::string& folder, const std::string& name, unsigned size, const FontFiles& files) {
    std::filesystem::create_directories(folder);
    const std::string base = folder + "/" + FontBaseName(name, size);
    WriteFile(base + ".fdata", files.fdata);
    WriteFile(base + ".ftex", files.ftex);
}

FontFiles SaveFont(const std::string& folder, const std::string& name, unsigned size, const FontSpec& spec) {
    FontFiles files = WriteFont(spec);
    SaveFontFiles(folder, name, size, files);
    return files;
}

const std::uint8_t* PlaceholderGlyphColumns(char c) {
    return c >= 32 && c <= 126 ? kFace5x7[c - 32] : nullptr;
}

FontSpec MakePlaceholderFont(std::uint16_t lineHeight) {
    FontSpec spec;
    spec.lineHeight = lineHeight;
    const int scale = std::max(1, lineHeight / 9);
    const int top = std::max(0, (lineHeight - 7 * scale) / 2);
    for (int c = 32; c <= 126; ++c) {
        const std::uint8_t* columns = kFace5x7[c - 32];
        const int w = 5 * scale;
        if (c == ' ') {
            spec.Box(' ', 0, static_cast<std::int16_t>(6 * scale), 0, 0);
            continue;
        }
        std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w) * lineHeight, 0);
        for (int col = 0; col < 5; ++col)
            for (int row = 0; row < 7; ++row)
                if (columns[col] & (1 << row))
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx) {
                            const int y = top + row * scale + sy;
                            if (y < lineHeight) alpha[static_cast<std::size_t>(y) * w + col * scale + sx] = 255;
                        }
        spec.Glyph(static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(w), static_cast<std::int16_t>(6 * scale),
                   0, alpha);
    }
    return spec;
}

} // namespace testsupport
