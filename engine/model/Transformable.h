#ifndef MW_TRANSFORMABLE_H
#define MW_TRANSFORMABLE_H

#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace mw {

// The placement of one object in 3D: a position and three axes, with the object-to-world
// matrix and its inverse kept side by side. Moves and turns are applied to both matrices,
// so no inverse is ever computed; the position and axes are then read back from them.
// Nothing renormalises the axes.
class Transformable {
public:
    Transformable();
    virtual ~Transformable();

    // Multiplies the current GL matrix by m_Matrix.
    virtual void ApplyTransformation();

    void SetPosition(const Vector3& position);
    // d in the object's own axes.
    void MoveLocal(const Vector3& d);
    // d in world axes.
    void MoveWorld(const Vector3& d);
    // Turns about the object's own axes, through its position.
    void RotateLocal(const Quaternion& q);
    // Turns about the world axes through the world origin: the position turns too.
    void RotateWorld(const Quaternion& q);
    // The axes become the rows of q's matrix, so the object's rotation is that matrix
    // transposed (the opposite turn of RotateLocal(q) from the world axes).
    void SetRotation(const Quaternion& q);
    void ClearRotation();

    // Both matrices from the position and axes.
    void UpdateTransformations();
    // The position and axes from the matrices.
    void UpdateAttributes();

    // The position as a white point and the axes as red, green and blue lines 2.0 long,
    // in world coordinates (draw it under the camera's view, not the object's matrix).
    void Draw() const;

    Matrix4 m_InverseMatrix; // world to object
    Matrix4 m_Matrix;        // object to world
    Vector3 m_Position;
    Vector3 m_XAxis;
    Vector3 m_YAxis;
    Vector3 m_ZAxis;
};

} // namespace mw

#endif
