/*
 * Draws debug points and lines through the fixed-point calls of OpenGL ES 1.1. GLfixed has the
 * same 16.16 layout as the raw values, so coordinates and colours pass unconverted. Each draw sets
 * the texture and array state it needs and does not restore it, so later textured drawing must
 * enable its own.
 */
#include "engine/physics/PhysicsDebugDraw.h"

#include <GLES/gl.h>

namespace mw {

namespace {

FixedPoint ColourByte(std::uint32_t rgba, unsigned shift) {
    const std::int32_t byte = static_cast<std::int32_t>((rgba >> shift) & 0xFFu);
    // Maps 0 to 0 and 255 to exactly 65536, which is 1.0; 128 gives 32896.
    return FixedPoint::FromRaw((byte << 16) / 255);
}

void PrepareUntexturedDraw(const Vector3& colour) {
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glColor4x(colour.x.Raw(), colour.y.Raw(), colour.z.Raw(), FixedPoint::kOne);
}

} // namespace

Vector3 DebugColour(std::uint32_t rgba) {
    return Vector3(ColourByte(rgba, 24), ColourByte(rgba, 16), ColourByte(rgba, 8));
}

void DrawDebugLine(const Vector3& from, const Vector3& to, const Vector3& colour) {
    const GLfixed vertices[6] = {from.x.Raw(), from.y.Raw(), from.z.Raw(), to.x.Raw(), to.y.Raw(), to.z.Raw()};
    PrepareUntexturedDraw(colour);
    glLineWidthx(FixedPoint::kOne);
    glVertexPointer(3, GL_FIXED, 0, vertices);
    glDrawArrays(GL_LINES, 0, 2);
}

void DrawDebugPoint(const Vector3& at, const Vector3& colour) {
    const GLfixed vertex[3] = {at.x.Raw(), at.y.Raw(), at.z.Raw()};
    PrepareUntexturedDraw(colour);
    glPointSizex(FixedPoint::kOne);
    glVertexPointer(3, GL_FIXED, 0, vertex);
    glDrawArrays(GL_POINTS, 0, 1);
}

} // namespace mw
