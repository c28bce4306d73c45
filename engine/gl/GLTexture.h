#ifndef MW_GLTEXTURE_H
#define MW_GLTEXTURE_H

#include <cstdint>

#include "engine/gl/GLTexture_pf.h"
#include "engine/gl/PixelFormat.h"
#include "engine/gl/TextureFormat.h"

namespace mw {

// One GL texture: generated on first upload with nearest sampling and clamped edges,
// uploaded whole or by sub-rectangle, and bound through a one-entry cache of the last
// texture bound. Every texture bind of the engine goes through Bind and UnBind, so the
// cache mirrors GL's binding. GL thread only, with the context current.
class GLTexture : public GLTexture_pf {
public:
    explicit GLTexture(TextureFormat::eTextureFormat format);
    virtual ~GLTexture();

    void Initialize(TextureFormat::eTextureFormat format);

    std::uint32_t GetTextureId() const { return m_TextureId; }
    std::uint32_t GetGLFormat() const { return m_GLFormat; }
    std::uint16_t GetWidth() const { return m_Width; }
    std::uint16_t GetHeight() const { return m_Height; }

    // Generates the GL texture and sets its sampling; nothing once it exists.
    void Allocate();
    // Deletes the GL texture (clearing the cache when it held it).
    void Free();
    // Binds unless the cache says this texture is bound already.
    void Bind() const;
    // Binds texture 0, always.
    static void UnBind();
    // Whole image; null pixels reserve storage without content. Ends unbound.
    void Update(std::uint16_t width, std::uint16_t height, PixelFormat::ePixelFormat format, const void* pixels);
    // Part of an image given its storage by Update before. Ends unbound.
    void UpdateSubRegion(std::uint16_t x, std::uint16_t y, std::uint16_t width, std::uint16_t height,
                         PixelFormat::ePixelFormat format, const void* pixels);

    // The GL enumerations of the two tables.
    static std::uint32_t GLFormatOf(std::uint32_t textureFormat);
    static std::uint32_t GLTypeOf(std::uint32_t pixelFormat);

    // The texture id last bound through this class; 0 for none.
    static std::uint32_t m_iBoundTexture;

private:
    std::uint32_t m_TextureId;
    std::uint32_t m_GLFormat;
    std::uint16_t m_Width;
    std::uint16_t m_Height;
};

} // namespace mw

#endif
