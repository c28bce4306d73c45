#ifndef MW_VECTOR2_H
#define MW_VECTOR2_H

#include "engine/math/FixedPoint.h"

namespace mw {

// 2D vector of 16.16 components. Products are FixedPoint products, sums wrap at 32 bits.
class Vector2 {
public:
    FixedPoint x;
    FixedPoint y;

    constexpr Vector2() : x(), y() {}
    constexpr Vector2(FixedPoint xValue, FixedPoint yValue) : x(xValue), y(yValue) {}


    constexpr bool operator==(const Vector2& other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(const Vector2& other) const { return !(*this == other); }

    // (y, -x): a quarter turn clockwise in a y-up frame.
    constexpr Vector2 perpendicular() const { return Vector2(y, -x); }
    constexpr FixedPoint dot(Vector2 other) const { return x * other.x + y * other.y; }
    constexpr FixedPoint cross(const Vector2& other) const { return x * other.y - y * other.x; }
    // axis * dot(this, axis): a true projection only for an axis of length 1.0.
    Vector2 project(const Vector2& axis) const;
    constexpr FixedPoint magnitudeSquared() const { return x * x + y * y; }

    Vector2& operator+=(const Vector2& other) { x += other.x; y += other.y; return *this; }
    Vector2& operator-=(const Vector2& other) { x -= other.x; y -= other.y; return *this; }
    Vector2& operator*=(FixedPoint s) { x *= s; y *= s; return *this; }
    // Component-wise product.
    Vector2& operator*=(const Vector2& other) { x *= other.x; y *= other.y; return *this; }
    // A zero divisor is replaced by the smallest step (raw 1), so this never traps.
    Vector2& operator/=(FixedPoint s);

    // 16.16 root while |x| and |y| stay below 127; beyond that the integer parts only.
    FixedPoint magnitude() const;
    // The length through single and double precision floating point.
    FixedPoint preciseMagnitude() const;
    // Scaled by the reciprocal 1.0 / magnitude(); the zero vector stays zero.
    Vector2 normalize() const;
    // False, out untouched, for a zero magnitude.
    bool safeNormalize(Vector2& out) const;
    // magnitude(this - other): the distance between two points.
    FixedPoint separation(const Vector2& other) const;
    // magnitude(this + other): the length of the SUM. Callers rely on this.
    FixedPoint distance(const Vector2& other) const;
};

inline Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
inline Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
inline Vector2 operator-(const Vector2& a) { return Vector2(-a.x, -a.y); }
inline Vector2 operator*(Vector2 a, FixedPoint s) { return a *= s; }
inline Vector2 operator*(FixedPoint s, Vector2 a) { return a *= s; }
inline Vector2 operator/(Vector2 a, FixedPoint s) { return a /= s; }

} // namespace mw

#endif
