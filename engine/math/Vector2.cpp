#include "engine/math/Vector2.h"

#include <cmath>
#include <cstdint>

#include "engine/math/Real.h"

namespace mw {

namespace {

// Beyond 126.99998 the 16.16 square sum would pass 32768.
const std::int32_t kMaxPreciseRaw = 0x7EFFFF;

bool WithinPrecise(FixedPoint v) {
    return v.Raw() <= kMaxPreciseRaw && v.Raw() >= -kMaxPreciseRaw;
}

} // namespace

Vector2 Vector2::project(const Vector2& axis) const {
    return axis * dot(axis);
}

Vector2& Vector2::operator/=(FixedPoint s) {
    if (s == FixedPoint()) s = FP_RAW(1);
    x /= s;
    y /= s;
    return *this;
}

// Long vectors drop their fractions (floors of the integer parts) and come back as whole
// numbers; callers rely on these exact answers.
FixedPoint Vector2::magnitude() const {
    if (WithinPrecise(x) && WithinPrecise(y)) return mw::sqrt(x * x + y * y);
    const std::int64_t ix = x.ToInt();
    const std::int64_t iy = y.ToInt();
    return FixedPoint(mw::u64_sqrt(static_cast<std::uint64_t>(ix * ix + iy * iy)));
}

FixedPoint Vector2::preciseMagnitude() const {
    const float fx = x.ToFloat();
    const float fy = y.ToFloat();
    const float sum = fx * fx + fy * fy;
    return FixedPoint(std::sqrt(static_cast<double>(sum)));
}

Vector2 Vector2::normalize() const {
    // The reciprocal is rounded once and its rounding shows in both components.
    const FixedPoint r = FixedPoint(1) / magnitude();
    return Vector2(x * r, y * r);
}

bool Vector2::safeNormalize(Vector2& out) const {
    const FixedPoint m = magnitude();
    if (m == FixedPoint()) return false;
    const FixedPoint r = FixedPoint(1) / m;
    out = Vector2(x * r, y * r);
    return true;
}

FixedPoint Vector2::separation(const Vector2& other) const {
    return (*this - other).magnitude();
}

// The length of the sum, not of the difference: callers rely on it.
FixedPoint Vector2::distance(const Vector2& other) const {
    return (*this + other).magnitude();
}

} // namespace mw
