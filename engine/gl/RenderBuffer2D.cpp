/*
 * Draws batched triangles from a vertex store inside the object. Flush draws what is pending,
 * setting up GL state first if this buffer does not hold it, and Release flushes and then switches
 * that state off. A shared holder pointer records whose arrays GL currently points at.
 */
#include "engine/gl/RenderBuffer2D.h"

#include <GLES/gl.h>

#include <cstddef>

#include "engine/gl/GLTexture.h"

namespace mw {

// Pins the vertex layout, so a changed field fails the build.
static_assert(offsetof(RenderBuffer2D::Vertex, u) == 12, "texture coordinates at 12");
static_assert(offsetof(RenderBuffer2D::Vertex, r) == 20, "colour bytes at 20");

const RenderBuffer2D* RenderBuffer2D::s_pStateHolder = nullptr;

// The store is written before it is read; it is not cleared.
RenderBuffer2D::RenderBuffer2D() {}

RenderBuffer2D::~RenderBuffer2D() {
    if (HoldsState()) Release();
}

void RenderBuffer2D::SetState() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // GL keeps these addresses, not copies, so they are valid only while this object lives.
    const unsigned char* base = reinterpret_cast<const unsigned char*>(m_Vertices);
    glVertexPointer(3, GL_FIXED, sizeof(Vertex), base);
    glTexCoordPointer(2, GL_FIXED, sizeof(Vertex), base + offsetof(Vertex, u));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), base + offsetof(Vertex, r));
    s_pStateHolder = this;
}

void RenderBuffer2D::Flush() {
    if (m_Count == 0) return;
    if (!HoldsState()) SetState();
    // Without a texture, the batch uses whatever is bound.
    if (m_pTexture) m_pTexture->Bind();
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_Count));
    ++m_DrawCalls;
    m_Count = 0;
}

void RenderBuffer2D::Release() {
    // Comes before the holder check because drawing pending vertices may itself take the state,
    // which then has to be undone.
    Flush();
    if (!HoldsState()) return;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    // Drawing with a colour array leaves the current colour undefined; 0x10000 is 1.0 in 16.16
    // fixed point, giving opaque white.
    glColor4x(0x10000, 0x10000, 0x10000, 0x10000);
    s_pStateHolder = nullptr;
}

} // namespace mw
