#ifndef MW_TEXTUREFILE_H
#define MW_TEXTUREFILE_H

#include <cstdint>
#include <string>

#include "engine/gl/GLTexture.h"
#include "engine/gl/PixelFormat.h"

namespace mw {

// A stand-alone ".tex" texture in memory: the 16-byte header (pixel format, width,
// height, packed size; little endian) and the pixels, read raw or inflated from one zlib
// stream. Pixel format 0 is four bytes a pixel (8-bit RGBA), 1 to 3 two bytes (4-4-4-4,
// 5-5-5-1, 5-6-5), 4 to 8 one byte; any other format has no pixel data and says so in a
// debug line (a format past 15 is kept as 15). The pixel files of tile animations share
// the extension, not the layout.
//
// Callers read the members directly. A file that does not hold what its header announces
// is refused with a debug line and leaves the texture file empty.
class TextureFile {
public:
    static const std::uint32_t kHeaderSize = 16;

    TextureFile();
    ~TextureFile();
    TextureFile(const TextureFile&) = delete;
    TextureFile& operator=(const TextureFile&) = delete;

    // Bytes of one pixel of a format as stored; 0 for a format outside 0 to 8.
    static std::uint32_t BytesPerPixel(std::uint32_t format);

    // path is complete (resolve names with PathRegistry::FindFile first). Replaces what
    // was held; false, and empty, when the file cannot be read or is refused.
    bool Load(const std::string& path);
    // The same from bytes already in memory; name is only for the debug line.
    bool LoadFromMemory(const unsigned char* bytes, std::uint32_t size, const char* name);
    void Clear();

    // Uploads the whole image (width and height cut to 16 bits) into texture, creating its
    // GL texture on first use. The texture's GL format is changed where it cannot hold the
    // pixels as stored: 8-bit RGBA and the 4-4-4-4 and 5-5-5-1 formats go up as RGBA, 5-6-5
    // as RGB, the one-byte formats as alpha (luminance for an RGB texture). A texture file
    // without pixels gives an empty 0 x 0 image.
    void UpdateTexture(GLTexture& texture) const;

    PixelFormat::ePixelFormat m_Format;
    std::uint32_t m_iWidth;
    std::uint32_t m_iHeight;
    unsigned char* m_pData;    // owned; width x height x bytes per pixel; null while empty
    std::uint32_t m_iDataSize; // bytes at m_pData
};

} // namespace mw

#endif
