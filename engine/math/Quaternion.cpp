/*
 * Builds, combines and applies rotations held as four 16.16 numbers. Both rotation constructors
 * end in a unit quaternion, up to rounding, and Transform and ToMatrix count on that, as neither
 * divides by the length. Transform turns a vector directly, while ToMatrix writes the opposite
 * turn, so the two must not be swapped for each other.
 */
#include "engine/math/Quaternion.h"

#include <cstdint>

#include "engine/math/Matrix4.h"
#include "engine/math/Real.h"

namespace mw {

namespace {

// 2ab as one 64-bit product shifted right by 15, low 32 bits kept.
FixedPoint Twice(FixedPoint a, FixedPoint b) {
    // Shifting by 15 instead of 16 doubles the product with a single rounding: 0.5 and 0.5 give
    // 2^30 >> 15 = 32768, which is 0.5.
    return FP_RAW(WrapTo32((static_cast<std::int64_t>(a.Raw()) * b.Raw()) >> 15));
}

} // namespace

Quaternion::Quaternion(const Vector3& axis, FixedPoint angle) {
    Set(axis, angle);
}

Quaternion::Quaternion(const Vector3& from, const Vector3& to) {
    const Vector3 c = from.cross(to);
    // For unit vectors at angle t this is (axis * sin t, 1 + cos t), the half-angle quaternion
    // times 2 cos(t/2), so normalising suffices. X onto Y gives (0, 0, 1, 1), then about (0, 0,
    // 0.707, 0.707).
    Set(c.x, c.y, c.z, from.dot(to) + FixedPoint(1));
    // Taken once before the divisions, which change the fields Norm reads.
    const FixedPoint n = Norm();
    x /= n;
    y /= n;
    z /= n;
    w /= n;
}

void Quaternion::Set(FixedPoint xValue, FixedPoint yValue, FixedPoint zValue, FixedPoint wValue) {
    x = xValue;
    y = yValue;
    z = zValue;
    w = wValue;
}

void Quaternion::Set(const Vector3& axis, FixedPoint angle) {
    // Half the angle, rounded down by the arithmetic shift.
    const FixedPoint half = FP_RAW(angle.Raw() >> 1);
    const FixedPoint s = mw::sin(half);
    Set(axis.x * s, axis.y * s, axis.z * s, mw::cos(half));
}

Quaternion Quaternion::Pure() const {
    return Quaternion(x, y, z, FixedPoint());
}

Quaternion Quaternion::Conjugate() const {
    return Quaternion(-x, -y, -z, w);
}

Quaternion Quaternion::operator*(const Quaternion& b) const {
    // With Transform, b turns the vector first, then this.
    return Quaternion(x * b.w + w * b.x + y * b.z - z * b.y,
                      y * b.w + w * b.y + z * b.x - x * b.z,
                      x * b.y + w * b.z + z * b.w - y * b.x,
                      w * b.w - x * b.x - y * b.y - z * b.z);
}

FixedPoint Quaternion::Norm() const {
    return mw::sqrt(x * x + y * y + z * z + w * w);
}

Quaternion Quaternion::Inverse() const {
    const FixedPoint n = Norm();
    return Quaternion(-x / n, -y / n, -z / n, w / n);
}

Vector3 Quaternion::Transform(const Vector3& v) const {
    const Vector3 q(x, y, z);
    // For 90 degrees about z and v = (1, 0, 0), the doubled t is (0, 1.414, 0); t * w adds (0, 1,
    // 0) and q x t adds (-1, 0, 0), giving (0, 1, 0).
    Vector3 t = q.cross(v);
    t += t;
    return v + t * w + q.cross(t);
}

void Quaternion::ToMatrix(Matrix4& out) const {
    const FixedPoint one(1);
    out.SetZero();
    out.m[0] = one - Twice(z, z) - Twice(y, y);
    // The same 90 degrees about z gives -1 here, so the matrix sends x to -y.
    out.m[1] = Twice(x, y) - Twice(w, z);
    out.m[2] = Twice(w, y) + Twice(x, z);
    out.m[4] = Twice(w, z) + Twice(x, y);
    out.m[5] = one - Twice(z, z) - Twice(x, x);
    out.m[6] = Twice(y, z) - Twice(w, x);
    out.m[8] = Twice(x, z) - Twice(w, y);
    out.m[9] = Twice(w, x) + Twice(y, z);
    out.m[10] = one - Twice(y, y) - Twice(x, x);
    out.m[15] = one;
}

Vector3 Quaternion::GetAxis() const {
    return Vector3();
}

FixedPoint Quaternion::GetAngle() const {
    return FixedPoint();
}

} // namespace mw
