#include "engine/model/TextureFile.h"

#include <GLES/gl.h>
#include <zlib.h>

#include <cstring>
#include <new>

#include "engine/core/AutomationPrintf.h"
#include "engine/files/ByteReader.h"
#include "engine/files/Loader.h"
#include "engine/gl/TextureLimits.h"

namespace mw {

namespace {

// Deflate cannot do better than 1032 to 1: a packed stream that would have to beat it to
// fill the image is damaged, and the image is not allocated for it.
const std::uint64_t kMaxInflateRatio = 1032;

const std::uint32_t kLastHeldFormat = 15;

bool Refuse(const char* name, const char* fault) { return RefuseAsset("TextureFile::Load", name, "%s", fault); }

// The GL layout the pixels need, given the layout the texture has.
TextureFormat::eTextureFormat UploadLayout(std::uint32_t format, std::uint32_t glFormat) {
    switch (format) {
    case PixelFormat::eRGB565: return TextureFormat::eRGB;
    case PixelFormat::eUnsignedByte:
    case PixelFormat::eUnsignedByte5:
    case PixelFormat::eUnsignedByte6:
    case PixelFormat::eUnsignedByte7:
    case PixelFormat::eUnsignedByte8:
        if (glFormat == GL_LUMINANCE || glFormat == GL_RGB) return TextureFormat::eLuminance;
        return TextureFormat::eAlpha;
    default: return TextureFormat::eRGBA;
    }
}

// The pixel format that gives GL the data type of the stored pixels: format 0 is bytes.
PixelFormat::ePixelFormat UploadType(std::uint32_t format) {
    return format == PixelFormat::eRGBA4444 ? PixelFormat::eUnsignedByte : static_cast<PixelFormat::ePixelFormat>(format);
}

} // namespace

TextureFile::TextureFile()
    : m_Format(PixelFormat::eRGBA4444), m_iWidth(0), m_iHeight(0), m_pData(nullptr), m_iDataSize(0) {}

TextureFile::~TextureFile() { Clear(); }

std::uint32_t TextureFile::BytesPerPixel(std::uint32_t format) {
    if (format == 0) return 4;
    if (format <= 3) return 2;
    if (format <= 8) return 1;
    return 0;
}

void TextureFile::Clear() {
    delete[] m_pData;
    m_pData = nullptr;
    m_iDataSize = 0;
    m_Format = PixelFormat::eRGBA4444;
    m_iWidth = 0;
    m_iHeight = 0;
}

bool TextureFile::Load(const std::string& path) {
    Clear();
    std::uint32_t size = 0;
    unsigned char* bytes = Loader::LoadFile(path, &size);
    if (!bytes) return Refuse(path.c_str(), "Cannot read the file");
    const bool ok = LoadFromMemory(bytes, size, path.c_str());
    Loader::UnloadFile(bytes);
    return ok;
}

bool TextureFile::LoadFromMemory(const unsigned char* bytes, std::uint32_t size, const char* name) {
    Clear();
    ByteReader r(bytes, size);
    const std::uint32_t format = r.U32();
    const std::uint32_t width = r.U32();
    const std::uint32_t height = r.U32();
    const std::uint32_t packedSize = r.U32();
    if (!r.Ok()) return Refuse(name, "Header cut short");

    // Past GL's limit the image could never be drawn; the limit also keeps a small packed
    // stream from claiming a buffer of gigabytes.
    if (width > kMaxTextureSide || height > kMaxTextureSide)
        return Refuse(name, "Image larger than a texture can be");
    const std::uint64_t count = static_cast<std::uint64_t>(width) * height * BytesPerPixel(format);
    const std::uint32_t present = size - kHeaderSize;
    if (packedSize == 0 && count > present) return Refuse(name, "Pixel data shorter than the header says");
    if (packedSize != 0) {
        if (packedSize > present) return Refuse(name, "Packed pixels shorter than the header says");
        if (count > static_cast<std::uint64_t>(packedSize) * kMaxInflateRatio)
            return Refuse(name, "Packed pixels too short for the image");
    }

    // Such a file still loads, as an image without pixels (its upload is empty), but a
    // texture that silently draws nothing is a damaged one as far as anyone can tell.
    if (BytesPerPixel(format) == 0)
        RefuseAsset("TextureFile::Load", name, "Pixel format %u is unknown, so the image has no pixels", format);

    unsigned char* pixels = new (std::nothrow) unsigned char[count];
    if (!pixels) return Refuse(name, "Out of memory for the pixels");
    const unsigned char* stored = bytes + kHeaderSize;
    if (packedSize != 0 && count != 0) {
        uLongf produced = static_cast<uLongf>(count);
        const int result = uncompress(pixels, &produced, stored, packedSize);
        if (result != Z_OK || produced != count) {
            delete[] pixels;
            return Refuse(name, result == Z_OK ? "Packed pixels unpack to the wrong size" : "Packed pixels damaged");
        }
    } else if (packedSize == 0 && count != 0) {
        std::memcpy(pixels, stored, static_cast<std::size_t>(count));
    }

    // The enumeration holds 0 to 15; every format past 8 has no pixels anyway.
    m_Format = static_cast<PixelFormat::ePixelFormat>(format < kLastHeldFormat ? format : kLastHeldFormat);
    m_iWidth = width;
    m_iHeight = height;
    m_pData = pixels;
    m_iDataSize = static_cast<std::uint32_t>(count);
    return true;
}

void TextureFile::UpdateTexture(GLTexture& texture) const {
    if (!m_pData || m_iDataSize == 0) {
        // Nothing to upload: an empty image, not one read from nowhere.
        texture.Update(0, 0, PixelFormat::eUnsignedByte, nullptr);
        return;
    }
    texture.Initialize(UploadLayout(m_Format, texture.GetGLFormat()));
    // Rows are stored back to back; GL's default would pad each row to four bytes.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    texture.Update(static_cast<std::uint16_t>(m_iWidth), static_cast<std::uint16_t>(m_iHeight), UploadType(m_Format),
                   m_pData);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

} // namespace mw
