/*
 * Places an object by keeping a matrix, its inverse, and a position with three axes in step.
 * Setters write the position or axes and rebuild both matrices through UpdateTransformations;
 * moves and turns change both matrices and read the position and axes back through
 * UpdateAttributes. Code that writes one form directly must call the matching update, or the next
 * change works from stale values.
 */
#include "engine/model/Transformable.h"

#include <GLES/gl.h>

namespace mw {

namespace {

Matrix4 Translation(const Vector3& v) {
    Matrix4 t;
    t.CreateTranslation(v);
    return t;
}

Matrix4 RotationOf(const Quaternion& q) {
    Matrix4 r;
    q.ToMatrix(r);
    return r;
}

Matrix4 Transposed(const Matrix4& m) {
    Matrix4 t;
    m.Transpose(t);
    return t;
}

void DrawSegment(const Vector3& from, const Vector3& to, GLfixed r, GLfixed g, GLfixed b, GLenum mode) {
    const Vector3 vertices[2] = {from, to};
    glColor4x(r, g, b, FixedPoint(1).Raw());
    glVertexPointer(3, GL_FIXED, 0, vertices);
    // A point uses only the first of the two vertices.
    glDrawArrays(mode, 0, mode == GL_POINTS ? 1 : 2);
}

} // namespace

Transformable::Transformable()
    : m_Position(), m_XAxis(FixedPoint(1), FixedPoint(), FixedPoint()),
      m_YAxis(FixedPoint(), FixedPoint(1), FixedPoint()), m_ZAxis(FixedPoint(), FixedPoint(), FixedPoint(1)) {
    m_InverseMatrix.SetIdentity();
    m_Matrix.SetIdentity();
}

Transformable::~Transformable() {}

void Transformable::ApplyTransformation() {
    glMultMatrixx(reinterpret_cast<const GLfixed*>(m_Matrix.m));
}

void Transformable::SetPosition(const Vector3& position) {
    m_Position = position;
    UpdateTransformations();
}

void Transformable::MoveLocal(const Vector3& d) {
    // Multiplying on the right applies d before the rotation: with the X axis at (0, 1, 0) and the
    // position at (5, 0, 0), moving by (1, 0, 0) gives (5, 1, 0). The inverse takes the opposite
    // move on its left.
    m_Matrix = m_Matrix * Translation(d);
    m_InverseMatrix = Translation(-d) * m_InverseMatrix;
    UpdateAttributes();
}

void Transformable::MoveWorld(const Vector3& d) {
    m_Matrix = Translation(d) * m_Matrix;
    m_InverseMatrix = m_InverseMatrix * Translation(-d);
    UpdateAttributes();
}

void Transformable::RotateLocal(const Quaternion& q) {
    const Matrix4 r = RotationOf(q);
    m_Matrix = m_Matrix * r;
    // The transpose undoes r only while r is a pure rotation, so q must have unit length.
    m_InverseMatrix = Transposed(r) * m_InverseMatrix;
    UpdateAttributes();
}

void Transformable::RotateWorld(const Quaternion& q) {
    const Matrix4 r = RotationOf(q);
    // Multiplying on the left turns the translation as well: a half turn about Z takes position
    // (5, 0, 0) to (-5, 0, 0).
    m_Matrix = r * m_Matrix;
    m_InverseMatrix = m_InverseMatrix * Transposed(r);
    UpdateAttributes();
}

void Transformable::SetRotation(const Quaternion& q) {
    const Matrix4 r = RotationOf(q);
    m_XAxis = r.GetRow(0);
    m_YAxis = r.GetRow(1);
    m_ZAxis = r.GetRow(2);
    UpdateTransformations();
}

void Transformable::ClearRotation() {
    m_XAxis = Vector3(FixedPoint(1), FixedPoint(), FixedPoint());
    m_YAxis = Vector3(FixedPoint(), FixedPoint(1), FixedPoint());
    m_ZAxis = Vector3(FixedPoint(), FixedPoint(), FixedPoint(1));
    UpdateTransformations();
}

void Transformable::UpdateTransformations() {
    m_InverseMatrix.SetIdentity();
    m_InverseMatrix.SetRow(0, m_XAxis, FixedPoint());
    m_InverseMatrix.SetRow(1, m_YAxis, FixedPoint());
    m_InverseMatrix.SetRow(2, m_ZAxis, FixedPoint());
    // Transposed while the inverse holds only the axes, which become the columns of m_Matrix.
    // After the next line it also holds a translation, which a transpose would move into the
    // bottom row.
    m_InverseMatrix.Transpose(m_Matrix);
    m_InverseMatrix = m_InverseMatrix * Translation(-m_Position);
    m_Matrix = Translation(m_Position) * m_Matrix;
}

void Transformable::UpdateAttributes() {
    // The inverse holds the axes as rows, but its translation is expressed in object axes, so the
    // position comes from m_Matrix.
    m_XAxis = m_InverseMatrix.GetRow(0);
    m_YAxis = m_InverseMatrix.GetRow(1);
    m_ZAxis = m_InverseMatrix.GetRow(2);
    m_Position = m_Matrix.GetTranslationPortion();
}

void Transformable::Draw() const {
    const GLfixed one = FixedPoint(1).Raw();
    const FixedPoint length(2);
    glEnableClientState(GL_VERTEX_ARRAY);
    glPointSizex(FixedPoint(4).Raw());
    DrawSegment(m_Position, m_Position, one, one, one, GL_POINTS);
    DrawSegment(m_Position, m_Position + m_XAxis * length, one, 0, 0, GL_LINES);
    DrawSegment(m_Position, m_Position + m_YAxis * length, 0, one, 0, GL_LINES);
    DrawSegment(m_Position, m_Position + m_ZAxis * length, 0, 0, one, GL_LINES);
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace mw
