/*
 * Draws one textured rectangle at once from arrays on the stack, with no buffer objects involved.
 */
#include "engine/gl/DrawTexture.h"

#include <GLES/gl.h>

#include "engine/gl/GLTexture.h"

namespace mw {

void DrawTexture(GLTexture& texture, const Vector3& a, const Vector3& b, const Vector2& ta, const Vector2& tb) {
    // The corners run around the rectangle, so both triangles share the diagonal from corner 0 to
    // corner 2.
    static const GLushort kQuad[6] = {0, 1, 2, 0, 2, 3};
    const GLfixed one = FixedPoint(1).Raw();

    texture.Bind();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glColor4x(one, one, one, one);

    // With a = (0, 0) and b = (4, 2) the corners are (0,0), (0,2), (4,2), (4,0); texCoords must
    // keep this same order.
    const GLfixed vertices[8] = {a.x.Raw(), a.y.Raw(), a.x.Raw(), b.y.Raw(),
                                 b.x.Raw(), b.y.Raw(), b.x.Raw(), a.y.Raw()};
    const GLfixed texCoords[8] = {ta.x.Raw(), ta.y.Raw(), ta.x.Raw(), tb.y.Raw(),
                                  tb.x.Raw(), tb.y.Raw(), tb.x.Raw(), ta.y.Raw()};
    // Client arrays: a buffer left bound would turn the pointers into offsets.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexPointer(2, GL_FIXED, 0, vertices);
    glTexCoordPointer(2, GL_FIXED, 0, texCoords);
    // GL reads client arrays during this call, so the local arrays need not outlive it.
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kQuad);

    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // Unbinding through GLTexture keeps its bind cache in step with GL.
    GLTexture::UnBind();
}

} // namespace mw
