#ifndef MW_TADTEXFORMAT_H
#define MW_TADTEXFORMAT_H

#include <cstddef>
#include <cstdint>

#include "engine/gl/PixelFormat.h"
#include "engine/gl/TextureFormat.h"

namespace mw {

// Texture format byte of a tile animation (".anim" header byte 0x22). Any byte value may
// appear in a file; the named ones are those the tools write. 40, 41 and 42 are zlib
// streams, every other value is stored raw.
struct TADTexFormat {
    enum eTADTexFormat {
        eRGBA8888_1 = 1,
        eRGBA8888_3 = 3,
        eRGBA8888_4 = 4,
        eRGBA8888_5 = 5,
        eRGBA5551 = 20,
        eRGBA4444 = 21,
        eRGBA8888 = 22,
        eZlibRGBA5551 = 40,
        eZlibRGBA4444 = 41,
        eZlibLuminanceAlpha = 42
    };

    static bool IsCompressed(std::uint8_t format) { return format >= 40 && format <= 42; }

    // GL texture format (mw::TextureFormat value): luminance-alpha for 42, RGBA otherwise.
    static std::uint32_t GetTextureFormat(std::uint8_t format);
    // Upload pixel type (mw::PixelFormat value).
    static std::uint32_t GetPixelFormat(std::uint8_t format);
    // The same as the enumerations GLTexture takes. Values past the named pixel formats
    // (which GL uploads as 4-4-4-4) come back as the named 4-4-4-4 value.
    static TextureFormat::eTextureFormat GetUploadTextureFormat(std::uint8_t format);
    static PixelFormat::ePixelFormat GetUploadPixelFormat(std::uint8_t format);

    // Bytes GL reads for a width x height upload in this format, rows padded to the
    // default unpack alignment of 4. Used to check pixel data before it is uploaded.
    static std::size_t UploadBytes(std::uint32_t width, std::uint32_t height, std::uint8_t format);
    // Bytes of one pixel as uploaded: 2 for the packed 16-bit types, else one per component.
    static std::uint32_t BytesPerPixel(std::uint8_t format);
};

} // namespace mw

#endif
