#ifndef MWFW_CANVASBUFFER_H
#define MWFW_CANVASBUFFER_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gl/PixelFormat.h"
#include "engine/math/Vector3.h"

namespace mwfw {

// The memory picture of a canvas: width x height pixels, row 0 at the bottom (GL's
// read-back order), in one of three layouts:
//   0  four bytes red, green, blue, alpha; as a value 0xRRGGBBAA
//   1  16-bit 4-4-4-4 (red in bits 15-12, alpha in 3-0), little endian
//   3  16-bit 5-6-5 (red in bits 15-11), little endian
// The storage is always 4 bytes a pixel: a read-back lands as RGBA bytes and the 16-bit
// layouts are packed in place into the first half. The bytes are the canvas image file.
//
// Pixel values are the packed values of the layout; Get and Set take coordinates inside
// the picture (callers test them).
class CanvasBuffer {
public:
    CanvasBuffer();

    static bool IsSupportedFormat(std::uint32_t format);

    // Opaque black of the given size; false, and empty, for another layout.
    bool Allocate(mw::PixelFormat::ePixelFormat format, std::uint16_t width, std::uint16_t height);
    void Release();

    bool Empty() const { return m_Bytes.empty(); }
    mw::PixelFormat::ePixelFormat GetFormat() const { return m_Format; }
    std::uint16_t GetWidth() const { return m_iWidth; }
    std::uint16_t GetHeight() const { return m_iHeight; }
    bool Contains(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < m_iWidth && y < m_iHeight; }
    unsigned char* Bytes() { return m_Bytes.data(); }
    const unsigned char* Bytes() const { return m_Bytes.data(); }
    // width x height x 4.
    std::uint32_t ByteSize() const { return static_cast<std::uint32_t>(m_Bytes.size()); }
    // What a texture upload reads: 4 or 2 bytes a pixel, rows back to back.
    std::uint32_t BytesPerPixel() const { return m_Format == mw::PixelFormat::eRGBA4444 ? 4u : 2u; }

    std::uint32_t Get(std::uint16_t x, std::uint16_t y) const;
    void Set(std::uint16_t x, std::uint16_t y, std::uint32_t value);

    // A 16.16 colour packed in the layout at full alpha: each channel floor(c x max).
    // Channels are expected within 0 to 1 and are not clamped.
    std::uint32_t Pack(const mw::Vector3& colour) const;
    // Red, green and blue of a packed value as 16.16 channel / max.
    mw::Vector3 Unpack(std::uint32_t value) const;
    // Pack and Unpack for a layout; an unsupported layout packs to 0 and unpacks to black.
    static std::uint32_t Pack(std::uint32_t format, const mw::Vector3& colour);
    static mw::Vector3 Unpack(std::uint32_t format, std::uint32_t value);

    // Turns the RGBA bytes of a read-back into the layout, in place.
    void PackReadBack();
    // One read-back channel as a channel of max levels: the inverse of GL widening a
    // channel to a byte, whether GL rounds or repeats the top bits, so that a picture read
    // back from its texture comes back as it was sent.
    static std::uint32_t PackReadBackChannel(std::uint32_t byte, std::uint32_t max);

    // A packed value of the buffer's layout from red, green and blue bytes, cut to the
    // layout's bits (alpha full).
    std::uint32_t FromRGB888(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
    // The same from a 5-6-5 value.
    std::uint32_t FromRGB565(std::uint16_t value) const;

    // Recolours the 4-connected region of the seed's value with value. Returns the pixels
    // changed: 0 when the seed lies outside or already has the value.
    std::uint32_t Fill(std::int32_t seedX, std::int32_t seedY, std::uint32_t value);

    // The quarter-size picture of the 16-bit layouts (each pixel the average of the first
    // two columns and rows of its 4 x 4 block, fully opaque); empty for layout 0.
    std::uint16_t ThumbnailWidth() const { return static_cast<std::uint16_t>(m_iWidth / 4); }
    std::uint16_t ThumbnailHeight() const { return static_cast<std::uint16_t>(m_iHeight / 4); }
    std::vector<std::uint16_t> MakeThumbnail() const;

    // The canvas image file: exactly ByteSize() bytes kept with a ".bak" copy. Reading
    // takes a file of the right size (the main file, else the copy) and otherwise leaves
    // the buffer as it was.
    bool ReadImageFile(const std::string& path);
    bool WriteImageFile(const std::string& path);
    // Whether a canvas image of this buffer's size is stored there; the buffer is left alone.
    bool HasImageFile(const std::string& path) const;

private:
    std::vector<unsigned char> m_Bytes;
    mw::PixelFormat::ePixelFormat m_Format = mw::PixelFormat::eRGBA4444;
    std::uint16_t m_iWidth = 0;
    std::uint16_t m_iHeight = 0;
};

} // namespace mwfw

#endif
