/*
 * Sets up a texture object and translates the engine's format values into GL enumerations; both
 * tables have a fallback, so an unknown value still yields a valid GL constant.
 */
#include "engine/gl/GLTexture.h"

#include <GLES/gl.h>

namespace mw {

// Shared by all textures, and 0 matches the binding of a fresh GL context.
std::uint32_t GLTexture::m_iBoundTexture = 0;

// Makes no GL call: the id stays 0 until the first upload.
GLTexture::GLTexture(TextureFormat::eTextureFormat format)
    : m_TextureId(0), m_GLFormat(GLFormatOf(format)), m_Width(0), m_Height(0) {}

GLTexture::~GLTexture() { Free(); }

// Storage already uploaded keeps its old format; the new one applies from the next upload.
void GLTexture::Initialize(TextureFormat::eTextureFormat format) { m_GLFormat = GLFormatOf(format); }

std::uint32_t GLTexture::GLFormatOf(std::uint32_t textureFormat) {
    switch (textureFormat) {
    case TextureFormat::eAlpha: return GL_ALPHA;
    case TextureFormat::eRGB: return GL_RGB;
    case TextureFormat::eRGBA: return GL_RGBA;
    case TextureFormat::eLuminance: return GL_LUMINANCE;
    case TextureFormat::eLuminanceAlpha: return GL_LUMINANCE_ALPHA;
    default: return GL_RGBA;
    }
}

std::uint32_t GLTexture::GLTypeOf(std::uint32_t pixelFormat) {
    switch (pixelFormat) {
    case PixelFormat::eRGBA5551: return GL_UNSIGNED_SHORT_5_5_5_1;
    case PixelFormat::eRGB565: return GL_UNSIGNED_SHORT_5_6_5;
    case PixelFormat::eUnsignedByte:
    case PixelFormat::eUnsignedByte5:
    case PixelFormat::eUnsignedByte6:
    case PixelFormat::eUnsignedByte7:
    case PixelFormat::eUnsignedByte8: return GL_UNSIGNED_BYTE;
    // Also serves both 4-4-4-4 values, 0 and 1.
    default: return GL_UNSIGNED_SHORT_4_4_4_4;
    }
}

} // namespace mw
