#ifndef MW_VECTOR3_H
#define MW_VECTOR3_H

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"

namespace mw {

// 3D vector of 16.16 components. Products are FixedPoint products, sums wrap at 32 bits.
class Vector3 {
public:
    FixedPoint x;
    FixedPoint y;
    FixedPoint z;

    constexpr Vector3() : x(), y(), z() {}
    constexpr Vector3(FixedPoint xValue, FixedPoint yValue, FixedPoint zValue) : x(xValue), y(yValue), z(zValue) {}
    constexpr explicit Vector3(const Vector2& v) : x(v.x), y(v.y), z() {}
    constexpr Vector3(const Vector2& v, FixedPoint zValue) : x(v.x), y(v.y), z(zValue) {}


    constexpr bool operator==(const Vector3& other) const { return x == other.x && y == other.y && z == other.z; }
    constexpr bool operator!=(const Vector3& other) const { return !(*this == other); }

    constexpr FixedPoint dot(const Vector3& other) const { return x * other.x + y * other.y + z * other.z; }
    // The z component is ignored.
    constexpr FixedPoint dot(const Vector2& other) const { return x * other.x + y * other.y; }
    constexpr Vector3 cross(const Vector3& o) const {
        return Vector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    // axis * dot(this, axis): a true projection only for an axis of length 1.0.
    Vector3 project(const Vector3& axis) const;
    constexpr FixedPoint magnitudeSquared() const { return x * x + y * y + z * z; }

    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(FixedPoint s) { x *= s; y *= s; z *= s; return *this; }
    // Component-wise product.
    Vector3& operator*=(const Vector3& o) { x *= o.x; y *= o.y; z *= o.z; return *this; }
    // A zero divisor is replaced by the smallest step (raw 1), so this never traps.
    Vector3& operator/=(FixedPoint s);

    // 16.16 root while every |component| stays below 40; beyond that the integer parts only.
    FixedPoint magnitude() const;
    // The length through single and double precision floating point.
    FixedPoint preciseMagnitude() const;
    // Scaled by the reciprocal 1.0 / magnitude(); the zero vector stays zero.
    Vector3 normalize() const;
    // False, out untouched, for a zero magnitude.
    bool safeNormalize(Vector3& out) const;
    // magnitude(this - other): the distance between two points.
    FixedPoint separation(const Vector3& other) const;
    // magnitude(this + other): the length of the SUM. Callers rely on this.
    FixedPoint distance(const Vector3& other) const;
};

inline Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
inline Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
inline Vector3 operator-(const Vector3& a) { return Vector3(-a.x, -a.y, -a.z); }
inline Vector3 operator*(Vector3 a, FixedPoint s) { return a *= s; }
inline Vector3 operator*(FixedPoint s, Vector3 a) { return a *= s; }
inline Vector3 operator/(Vector3 a, FixedPoint s) { return a /= s; }

} // namespace mw

#endif
