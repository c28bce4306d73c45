/*
 * Holds a canvas picture in memory as packed pixels and fills, shrinks, converts and stores it.
 * Allocate fixes the layout and size on which the other methods depend; Get and Set turn
 * coordinates into byte offsets for that layout, and Fill and MakeThumbnail work through them.
 * Once RGBA bytes have been read into Bytes, PackReadBack has to run exactly once before Get makes
 * sense in a 16-bit layout, as a second run would take packed pixels for RGBA. The image file
 * methods hand the whole storage to BackupFile.
 */
#include "framework/canvas/CanvasBuffer.h"

#include <algorithm>

#include "engine/files/BackupFile.h"

namespace mwfw {

namespace {

using mw::FixedPoint;
using mw::PixelFormat;

// Values for Set, not bytes in memory order: layout 0 stores the 0xFF last, as alpha, while the
// 16-bit layout stores its low byte first.
const std::uint32_t kOpaqueBlack32 = 0x000000FFu;
const std::uint32_t kOpaqueBlack4444 = 0x000Fu;

// Cuts down to a whole level, so 0.5 of 31 gives 15 and, within 0 to 1, only 1.0 reaches max. A
// level that went through Fraction can come back one lower: 1 of 31 is 2114 in 16.16, and 31 times
// that is 65534, just short of 65536, hence 0.
std::uint32_t Channel(FixedPoint c, std::uint32_t max) { return static_cast<std::uint32_t>((c * FixedPoint(max)).ToInt()); }

FixedPoint Fraction(std::uint32_t level, std::uint32_t max) { return FixedPoint(level) / FixedPoint(max); }

// The masks keep an oversized level from spilling into the neighbouring channel. Pack has no masks
// and relies on channels of at most 1.
std::uint16_t Pack565(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return static_cast<std::uint16_t>(((r & 31u) << 11) | ((g & 63u) << 5) | (b & 31u));
}

std::uint16_t Pack4444(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return static_cast<std::uint16_t>(((r & 15u) << 12) | ((g & 15u) << 8) | ((b & 15u) << 4) | (a & 15u));
}

} // namespace

CanvasBuffer::CanvasBuffer() {}

// Gate for Allocate. Several methods test for one layout and take whatever remains as another
// (FromRGB888 as 5-6-5, PackReadBack as 4-4-4-4), so a layout admitted here needs branches of its
// own there.
bool CanvasBuffer::IsSupportedFormat(std::uint32_t format) {
    return format == PixelFormat::eRGBA4444 || format == PixelFormat::eRGBA4444_1 || format == PixelFormat::eRGB565;
}

// Releasing first means that a refused layout leaves the buffer empty instead of keeping the old
// picture. A zero width or height returns true, yet Empty still holds.
bool CanvasBuffer::Allocate(PixelFormat::ePixelFormat format, std::uint16_t width, std::uint16_t height) {
    Release();
    if (!IsSupportedFormat(format)) return false;
    m_Format = format;
    m_iWidth = width;
    m_iHeight = height;
    // The cast makes the product a std::size_t, since two 16-bit sizes multiplied as int can
    // overflow. Zero bytes are already black in 5-6-5; the other layouts still need their alpha
    // bits set.
    m_Bytes.assign(static_cast<std::size_t>(width) * height * 4u, 0);
    if (format == PixelFormat::eRGB565) return true;
    const std::uint32_t black = format == PixelFormat::eRGBA4444 ? kOpaqueBlack32 : kOpaqueBlack4444;
    for (std::uint16_t y = 0; y < height; ++y)
        for (std::uint16_t x = 0; x < width; ++x) Set(x, y, black);
    return true;
}

// Swapping with an empty vector lets the memory go, where clear would keep the capacity. m_Format
// stays as it was.
void CanvasBuffer::Release() {
    std::vector<unsigned char>().swap(m_Bytes);
    m_iWidth = 0;
    m_iHeight = 0;
}

// Builds the value byte by byte, so it does not depend on the processor's byte order. In a 16-bit
// picture 100 wide, (3, 2) is pixel 203 at byte 406. An x equal to the width would land in the
// next row.
std::uint32_t CanvasBuffer::Get(std::uint16_t x, std::uint16_t y) const {
    const std::size_t i = static_cast<std::size_t>(y) * m_iWidth + x;
    if (m_Format == PixelFormat::eRGBA4444) {
        const unsigned char* p = &m_Bytes[i * 4u];
        return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
               (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
    }
    const unsigned char* p = &m_Bytes[i * 2u];
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}

// The mirror of Get. In a 16-bit layout the upper 16 bits of value are dropped.
void CanvasBuffer::Set(std::uint16_t x, std::uint16_t y, std::uint32_t value) {
    const std::size_t i = static_cast<std::size_t>(y) * m_iWidth + x;
    if (m_Format == PixelFormat::eRGBA4444) {
        unsigned char* p = &m_Bytes[i * 4u];
        p[0] = static_cast<unsigned char>(value >> 24);
        p[1] = static_cast<unsigned char>(value >> 16);
        p[2] = static_cast<unsigned char>(value >> 8);
        p[3] = static_cast<unsigned char>(value);
        return;
    }
    unsigned char* p = &m_Bytes[i * 2u];
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
}

std::uint32_t CanvasBuffer::Pack(const mw::Vector3& colour) const { return Pack(m_Format, colour); }

mw::Vector3 CanvasBuffer::Unpack(std::uint32_t value) const { return Unpack(m_Format, value); }

std::uint32_t CanvasBuffer::Pack(std::uint32_t format, const mw::Vector3& c) {
    switch (format) {
    case PixelFormat::eRGBA4444:
        return (Channel(c.x, 255) << 24) | (Channel(c.y, 255) << 16) | (Channel(c.z, 255) << 8) | 0xFFu;
    case PixelFormat::eRGBA4444_1:
        return (Channel(c.x, 15) << 12) | (Channel(c.y, 15) << 8) | (Channel(c.z, 15) << 4) | 0xFu;
    case PixelFormat::eRGB565: return (Channel(c.x, 31) << 11) | (Channel(c.y, 63) << 5) | Channel(c.z, 31);
    default: return 0;
    }
}

// Alpha is not returned, so a value taken through Unpack and Pack comes back opaque whatever its
// alpha was.
mw::Vector3 CanvasBuffer::Unpack(std::uint32_t format, std::uint32_t v) {
    switch (format) {
    case PixelFormat::eRGBA4444:
        return mw::Vector3(Fraction((v >> 24) & 255u, 255), Fraction((v >> 16) & 255u, 255), Fraction((v >> 8) & 255u, 255));
    case PixelFormat::eRGBA4444_1:
        return mw::Vector3(Fraction((v >> 12) & 15u, 15), Fraction((v >> 8) & 15u, 15), Fraction((v >> 4) & 15u, 15));
    case PixelFormat::eRGB565:
        return mw::Vector3(Fraction((v >> 11) & 31u, 31), Fraction((v >> 5) & 63u, 63), Fraction(v & 31u, 31));
    default: return mw::Vector3();
    }
}

// For example, level 1 of 31 is widened to byte 8, and (8 x 31 + 30) / 255 = 278 / 255 gives 1
// again, where a plain 8 x 31 / 255 would give 0.
std::uint32_t CanvasBuffer::PackReadBackChannel(std::uint32_t byte, std::uint32_t max) {
    // Nearly floor(byte x max / 255): GL widens a level v to round(v x 255 / max) or to
    // v's bits repeated, both of which fall short of v x 255 / max by less than
    // (max - 1) / max, so the bias brings every widened level back to itself while a byte
    // below 255 still packs below max (254 gives 62 of 63, 14 of 15).
    return (byte * max + max - 1u) / 255u;
}

void CanvasBuffer::PackReadBack() {
    if (m_Format == PixelFormat::eRGBA4444) return;
    const std::size_t count = static_cast<std::size_t>(m_iWidth) * m_iHeight;
    // Front to back: pixel i's two bytes never overtake the four bytes still to be read.
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* rgba = &m_Bytes[i * 4u];
        // All four bytes are copied out before anything is written, because pixel 0 is packed over
        // its own red and green. Later pixels are written behind the reading: pixel 3 is read from
        // bytes 12 to 15 and goes to 6 and 7.
        const std::uint32_t r = rgba[0], g = rgba[1], b = rgba[2], a = rgba[3];
        const std::uint16_t packed =
            m_Format == PixelFormat::eRGB565
                ? Pack565(PackReadBackChannel(r, 31), PackReadBackChannel(g, 63), PackReadBackChannel(b, 31))
                : Pack4444(PackReadBackChannel(r, 15), PackReadBackChannel(g, 15), PackReadBackChannel(b, 15),
                           PackReadBackChannel(a, 15));
        m_Bytes[i * 2u] = static_cast<unsigned char>(packed);
        m_Bytes[i * 2u + 1u] = static_cast<unsigned char>(packed >> 8);
    }
    // The working half carries no pixels; cleared, so that image files do not keep stale bytes.
    std::fill(m_Bytes.begin() + static_cast<std::ptrdiff_t>(count * 2u), m_Bytes.end(), 0);
}

// Cuts by shifting: red 200 becomes 25 of 31 in 5-6-5 and 12 of 15 in 4-4-4-4, while 0 and 255
// still reach the lowest and highest level.
std::uint32_t CanvasBuffer::FromRGB888(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    switch (m_Format) {
    case PixelFormat::eRGBA4444:
        return (static_cast<std::uint32_t>(r) << 24) | (static_cast<std::uint32_t>(g) << 16) |
               (static_cast<std::uint32_t>(b) << 8) | 0xFFu;
    case PixelFormat::eRGBA4444_1: return Pack4444(r >> 4, g >> 4, b >> 4, 15);
    default: return Pack565(r >> 3, g >> 2, b >> 3);
    }
}

// A 5-6-5 buffer takes the value unchanged. Otherwise it goes through bytes: red 16 widens to 132,
// which 4-4-4-4 cuts to 8.
std::uint32_t CanvasBuffer::FromRGB565(std::uint16_t v) const {
    if (m_Format == PixelFormat::eRGB565) return v;
    const std::uint32_t r5 = (v >> 11) & 31u, g6 = (v >> 5) & 63u, b5 = v & 31u;
    // Widened by repeating the top bits, as GL shows a 5-6-5 picture.
    return FromRGB888(static_cast<std::uint8_t>((r5 << 3) | (r5 >> 2)), static_cast<std::uint8_t>((g6 << 2) | (g6 >> 4)),
                      static_cast<std::uint8_t>((b5 << 3) | (b5 >> 2)));
}

std::uint32_t CanvasBuffer::Fill(std::int32_t seedX, std::int32_t seedY, std::uint32_t value) {
    if (Empty() || !Contains(seedX, seedY)) return 0;
    const std::uint16_t sx = static_cast<std::uint16_t>(seedX), sy = static_cast<std::uint16_t>(seedY);
    // Pixels are matched on the whole packed value, so the same colour with another alpha bounds
    // the region.
    const std::uint32_t target = Get(sx, sy);
    // Without this return a recoloured pixel would still match target, and neighbours would queue
    // each other without end.
    if (target == value) return 0;

    // Every pixel is written as it is queued and never queued again, so the queue never
    // holds more than the picture's pixels: one allocation of that size cannot overflow.
    std::vector<std::uint32_t> queue;
    queue.reserve(static_cast<std::size_t>(m_iWidth) * m_iHeight);
    Set(sx, sy, value);
    queue.push_back(static_cast<std::uint32_t>(sx) | (static_cast<std::uint32_t>(sy) << 16));
    static const std::int32_t kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    // Read by index, because the loop appends while it runs. Entries are not removed, which is why
    // the final size is the number of pixels changed.
    for (std::size_t read = 0; read < queue.size(); ++read) {
        const std::int32_t x = static_cast<std::int32_t>(queue[read] & 0xFFFFu);
        const std::int32_t y = static_cast<std::int32_t>(queue[read] >> 16);
        for (const auto& step : kSteps) {
            const std::int32_t nx = x + step[0], ny = y + step[1];
            // Tested while still signed: a step left from column 0 gives -1, which would become
            // 65535 as a 16-bit coordinate.
            if (!Contains(nx, ny)) continue;
            const std::uint16_t ux = static_cast<std::uint16_t>(nx), uy = static_cast<std::uint16_t>(ny);
            if (Get(ux, uy) != target) continue;
            Set(ux, uy, value);
            queue.push_back(static_cast<std::uint32_t>(ux) | (static_cast<std::uint32_t>(uy) << 16));
        }
    }
    return static_cast<std::uint32_t>(queue.size());
}

std::vector<std::uint16_t> CanvasBuffer::MakeThumbnail() const {
    std::vector<std::uint16_t> thumb;
    if (Empty() || m_Format == PixelFormat::eRGBA4444) return thumb;
    const std::uint16_t tw = ThumbnailWidth(), th = ThumbnailHeight();
    thumb.reserve(static_cast<std::size_t>(tw) * th);
    for (std::uint16_t j = 0; j < th; ++j) {
        for (std::uint16_t i = 0; i < tw; ++i) {
            // A width of 10 gives two thumbnail columns, read at x 0, 1, 4 and 5; columns 8 and 9
            // belong to no full block and are left out. Full blocks also keep x + 1 and y + 1
            // inside the picture.
            const std::uint16_t x = static_cast<std::uint16_t>(4 * i), y = static_cast<std::uint16_t>(4 * j);
            const std::uint32_t p[4] = {Get(x, y), Get(static_cast<std::uint16_t>(x + 1), y),
                                        Get(x, static_cast<std::uint16_t>(y + 1)),
                                        Get(static_cast<std::uint16_t>(x + 1), static_cast<std::uint16_t>(y + 1))};
            std::uint32_t r = 0, g = 0, b = 0;
            for (std::uint32_t v : p) {
                if (m_Format == PixelFormat::eRGB565) {
                    r += (v >> 11) & 31u;
                    g += (v >> 5) & 0x3Eu; // green without its lowest bit
                    b += v & 31u;
                } else {
                    r += (v >> 12) & 15u;
                    g += (v >> 8) & 15u;
                    b += (v >> 4) & 15u;
                }
            }
            // The average is cut down: reds 31, 31, 0 and 0 sum to 62 and give 15. Green, masked
            // to even levels, reaches at most 62 of 63.
            thumb.push_back(m_Format == PixelFormat::eRGB565 ? Pack565(r / 4, g / 4, b / 4)
                                                              : Pack4444(r / 4, g / 4, b / 4, 15));
        }
    }
    return thumb;
}

// BackupFile is given just the path, the byte count and the storage, so the buffer must already be
// allocated with the size and layout in which the picture was written.
bool CanvasBuffer::ReadImageFile(const std::string& path) {
    if (Empty()) return false;
    mw::BackupFile file(path, ByteSize(), Bytes());
    return file.Read();
}

bool CanvasBuffer::WriteImageFile(const std::string& path) {
    if (Empty()) return false;
    // A new backup file knows nothing of the file: it reads it, and writes unless the file
    // holds the image already.
    mw::BackupFile file(path, ByteSize(), Bytes());
    return file.Write();
}

bool CanvasBuffer::HasImageFile(const std::string& path) const {
    if (Empty()) return false;
    // The read needs somewhere to put the bytes; a scratch copy of equal size keeps the picture
    // untouched.
    std::vector<unsigned char> scratch(m_Bytes.size());
    mw::BackupFile file(path, ByteSize(), scratch.data());
    return file.Read();
}

} // namespace mwfw
