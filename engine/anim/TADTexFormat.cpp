#include "engine/anim/TADTexFormat.h"

namespace mw {

std::uint32_t TADTexFormat::GetTextureFormat(std::uint8_t format) {
    return format == eZlibLuminanceAlpha ? 4u : 2u;
}

std::uint32_t TADTexFormat::GetPixelFormat(std::uint8_t format) {
    switch (format) {
    case eRGBA8888_1: return 5;
    case eRGBA8888_3: return 7;
    case eRGBA8888_4: return 8;
    case eRGBA8888_5: return 6;
    case eRGBA5551: return 2;
    case eRGBA4444: return 1;
    case eRGBA8888: return 4;
    case eZlibRGBA5551: return 2;
    case eZlibRGBA4444: return 1;
    case eZlibLuminanceAlpha: return 4;
    default:
        // Byte 0 has no pixel format of its own; it falls into the 4444 default like 0xFFFFFFFF.
        return static_cast<std::uint32_t>(format) - 1u;
    }
}

TextureFormat::eTextureFormat TADTexFormat::GetUploadTextureFormat(std::uint8_t format) {
    return format == eZlibLuminanceAlpha ? TextureFormat::eLuminanceAlpha : TextureFormat::eRGBA;
}

PixelFormat::ePixelFormat TADTexFormat::GetUploadPixelFormat(std::uint8_t format) {
    const std::uint32_t pixel = GetPixelFormat(format);
    return pixel <= PixelFormat::eUnsignedByte8 ? static_cast<PixelFormat::ePixelFormat>(pixel) : PixelFormat::eRGBA4444_1;
}

std::uint32_t TADTexFormat::BytesPerPixel(std::uint8_t format) {
    const std::uint32_t pixel = GetPixelFormat(format);
    // 4 to 8 are GL_UNSIGNED_BYTE: one byte per component of the texture format.
    if (pixel >= 4 && pixel <= 8) return GetTextureFormat(format) == 4 ? 2u : 4u;
    // Every other pixel format is one of the packed 16-bit types.
    return 2u;
}

std::size_t TADTexFormat::UploadBytes(std::uint32_t width, std::uint32_t height, std::uint8_t format) {
    if (width == 0 || height == 0) return 0;
    const std::uint64_t row = static_cast<std::uint64_t>(width) * BytesPerPixel(format);
    const std::uint64_t stride = (row + 3u) & ~static_cast<std::uint64_t>(3u);
    return static_cast<std::size_t>(stride * (height - 1u) + row);
}

} // namespace mw
