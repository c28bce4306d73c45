/*
 * Manages the GL side of a texture, from creation through upload to deletion. Each upload binds,
 * transfers and unbinds, and the shared cache of the bound id is updated along the way.
 */
#include "engine/gl/GLTexture.h"

#include <GLES/gl.h>

namespace mw {

void GLTexture::Allocate() {
    if (m_TextureId != 0) return;
    GLuint id = 0;
    glGenTextures(1, &id);
    m_TextureId = id;
    // Needs m_TextureId set already, and must precede the parameters, which GL applies to the
    // bound texture.
    Bind();
    // The 2D art is drawn pixel for pixel.
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    UnBind();
}

void GLTexture::Free() {
    if (m_TextureId == 0) return;
    m_Width = 0;
    m_Height = 0;
    GLuint id = m_TextureId;
    glDeleteTextures(1, &id);
    // GL unbinds a deleted texture; a new texture may get the same name.
    if (m_iBoundTexture == m_TextureId) m_iBoundTexture = 0;
    // Cleared last, since the cache comparison needs the old id. Zero makes a second Free harmless
    // and lets Allocate generate anew.
    m_TextureId = 0;
}

void GLTexture::Bind() const {
    // A direct glBindTexture elsewhere would make this test skip a bind that is needed.
    if (m_TextureId == m_iBoundTexture) return;
    glBindTexture(GL_TEXTURE_2D, m_TextureId);
    m_iBoundTexture = m_TextureId;
}

void GLTexture::UnBind() {
    glBindTexture(GL_TEXTURE_2D, 0);
    m_iBoundTexture = 0;
}

void GLTexture::Update(std::uint16_t width, std::uint16_t height, PixelFormat::ePixelFormat format,
                       const void* pixels) {
    Allocate();
    m_Width = width;
    m_Height = height;
    Bind();
    // OpenGL ES 1.x requires the internal format to equal the pixel format, hence m_GLFormat
    // twice.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(m_GLFormat), width, height, 0, m_GLFormat, GLTypeOf(format),
                 pixels);
    UnBind();
}

void GLTexture::UpdateSubRegion(std::uint16_t x, std::uint16_t y, std::uint16_t width, std::uint16_t height,
                                PixelFormat::ePixelFormat format, const void* pixels) {
    Bind();
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, m_GLFormat, GLTypeOf(format), pixels);
    UnBind();
}

} // namespace mw
