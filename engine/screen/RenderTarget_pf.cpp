/*
 * Sizes a render target from the screen's stored mapping, draws a texture into the back buffer as
 * its canvas and copies changed pieces back. DrawCanvas draws under the projection the caller has
 * set. Drawing and copying each bind the texture for the work and unbind it afterwards.
 */
#include "engine/screen/RenderTarget_pf.h"

#include <GLES/gl.h>

#include "engine/core/AutomationPrintf.h"
#include "engine/gl/GLTexture.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"

namespace mw {

namespace {

// The sign is dropped before the cast: a mapping whose edges run backwards would otherwise wrap to
// a huge unsigned size.
std::uint32_t WholePixels(FixedPoint v) { return static_cast<std::uint32_t>((v < FixedPoint() ? -v : v).ToInt()); }

} // namespace

RenderTarget_pf::RenderTarget_pf(std::uint32_t screenIndex) : m_DirtyRect(), m_Width(0), m_Height(0) {
    // The manager holds one screen; any other number has no size and copies nothing.
    const Screen* screen = screenIndex == 0 ? ScreenManager::Get() : nullptr;
    if (!screen) {
        AutomationPrintf("RenderTarget: no screen %u\n", static_cast<unsigned>(screenIndex));
        return;
    }
    const Rectangle& m = screen->m_VirtualPixelMapping;
    m_Width = WholePixels(m.right - m.left);
    m_Height = WholePixels(m.bottom - m.top);
}

RenderTarget_pf::~RenderTarget_pf() {}

void RenderTarget_pf::DrawCanvas(const GLTexture& texture, bool depthTest) const {
    static const GLubyte kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // These switches are set, not saved: depth test, alpha test, blending and culling stay as
    // chosen here after the call.
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DITHER);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    const GLfixed one = FixedPoint(1).Raw();
    const GLfixed z = FixedPoint(10).Raw();
    const GLfixed h = FixedPoint(m_Height).Raw();
    // A 256-high texture on a 272-high target spans y 16 to 272. The lower edge takes texture
    // coordinate 0, so texture row 0 meets the bottom framebuffer row.
    const GLfixed top = (FixedPoint(m_Height) - FixedPoint(texture.GetHeight())).Raw();
    const GLfixed right = FixedPoint(texture.GetWidth()).Raw();
    const GLfixed vertices[12] = {0, top, z, 0, h, z, right, h, z, right, top, z};
    const GLfixed texCoords[8] = {0, one, 0, 0, one, 0, one, one};
    // With a buffer bound, GL would read the array pointers below as offsets into it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexPointer(3, GL_FIXED, 0, vertices);
    glTexCoordPointer(2, GL_FIXED, 0, texCoords);
    glColor4x(one, one, one, one);
    texture.Bind();
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, kQuad);
    GLTexture::UnBind();

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DITHER);
}

void RenderTarget_pf::CopyBack(const GLTexture& texture, const std::vector<CopyPiece>& pieces) const {
    texture.Bind();
    CopyPiecesToBoundTexture(pieces);
    GLTexture::UnBind();
}

} // namespace mw
