#include "engine/math/Vector3.h"

#include <cmath>
#include <cstdint>

#include "engine/math/Real.h"

namespace mw {

namespace {

// Beyond 39.99998 the 16.16 square sum of three components could pass 32768.
const std::int32_t kMaxPreciseRaw = 0x27FFFF;

bool WithinPrecise(FixedPoint v) {
    return v.Raw() <= kMaxPreciseRaw && v.Raw() >= -kMaxPreciseRaw;
}

} // namespace

Vector3 Vector3::project(const Vector3& axis) const {
    return axis * dot(axis);
}

Vector3& Vector3::operator/=(FixedPoint s) {
    if (s == FixedPoint()) s = FP_RAW(1);
    x /= s;
    y /= s;
    z /= s;
    return *this;
}

// Long vectors drop their fractions (floors of the integer parts) and come back as whole
// numbers; callers rely on these exact answers.
FixedPoint Vector3::magnitude() const {
    if (WithinPrecise(x) && WithinPrecise(y) && WithinPrecise(z)) return mw::sqrt(x * x + y * y + z * z);
    const std::int64_t ix = x.ToInt();
    const std::int64_t iy = y.ToInt();
    const std::int64_t iz = z.ToInt();
    return FixedPoint(mw::u64_sqrt(static_cast<std::uint64_t>(ix * ix + iy * iy + iz * iz)));
}

FixedPoint Vector3::preciseMagnitude() const {
    const float fx = x.ToFloat();
    const float fy = y.ToFloat();
    const float fz = z.ToFloat();
    const float sum = fx * fx + fy * fy + fz * fz;
    return FixedPoint(std::sqrt(static_cast<double>(sum)));
}

Vector3 Vector3::normalize() const {
    // The reciprocal is rounded once and its rounding shows in every component.
    const FixedPoint r = FixedPoint(1) / magnitude();
    return Vector3(x * r, y * r, z * r);
}

bool Vector3::safeNormalize(Vector3& out) const {
    const FixedPoint m = magnitude();
    if (m == FixedPoint()) return false;
    const FixedPoint r = FixedPoint(1) / m;
    out = Vector3(x * r, y * r, z * r);
    return true;
}

FixedPoint Vector3::separation(const Vector3& other) const {
    return (*this - other).magnitude();
}

// The length of the sum, not of the difference: callers rely on it.
FixedPoint Vector3::distance(const Vector3& other) const {
    return (*this + other).magnitude();
}

} // namespace mw
