#ifndef MW_QUATERNION_H
#define MW_QUATERNION_H

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector3.h"

namespace mw {

class Matrix4;

// Rotation quaternion in 16.16: the vector part x, y, z, then the scalar part w.
class Quaternion {
public:
    FixedPoint x;
    FixedPoint y;
    FixedPoint z;
    FixedPoint w;

    // The identity rotation (0, 0, 0, 1.0).
    constexpr Quaternion() : x(), y(), z(), w(FixedPoint(1)) {}
    constexpr Quaternion(FixedPoint xValue, FixedPoint yValue, FixedPoint zValue, FixedPoint wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}
    // Rotation by angle DEGREES about a unit axis.
    Quaternion(const Vector3& axis, FixedPoint angle);
    // The rotation turning unit vector from onto unit vector to; they must not be opposite.
    Quaternion(const Vector3& from, const Vector3& to);

    void Set(FixedPoint xValue, FixedPoint yValue, FixedPoint zValue, FixedPoint wValue);
    void Set(const Vector3& axis, FixedPoint angle);

    Quaternion Pure() const;
    Quaternion Conjugate() const;
    // Hamilton product this (x) b.
    Quaternion operator*(const Quaternion& b) const;
    // The length sqrt(x^2 + y^2 + z^2 + w^2), not its square.
    FixedPoint Norm() const;
    // Conjugate divided by Norm(): the true inverse only for a unit quaternion.
    Quaternion Inverse() const;
    Vector3 Transform(const Vector3& v) const;
    // The transpose of Transform's matrix: it turns points by the INVERSE rotation.
    void ToMatrix(Matrix4& out) const;
    // Always the zero vector and 0: nothing reads an axis or angle back.
    Vector3 GetAxis() const;
    FixedPoint GetAngle() const;
};

} // namespace mw

#endif
