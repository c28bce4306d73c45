#ifndef MW_FIXEDPOINT_H
#define MW_FIXEDPOINT_H

#include <cstdint>
#include <type_traits>

namespace mw {

// Keeps the low 32 bits of a wider result. Conversion of an out-of-range value to a
// signed type is modular with every compiler we build with, never undefined.
constexpr std::int32_t WrapTo32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
constexpr std::int32_t WrapTo32U(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// Signed fixed-point number over a storage type and a count of fraction bits. Only one
// instance is used: 32-bit storage with 16 fraction bits (FixedPoint). The raw value is
// 32 bits on every platform, as the device's long is, so files and the device agree;
// every operation wraps at 32 bits through 64-bit intermediates.
template <typename Storage, unsigned FractionBits>
class FixedPointT {
    static_assert(sizeof(Storage) == 4 && std::is_signed<Storage>::value, "raw value is a signed 32-bit integer");
    static_assert(FractionBits > 0 && FractionBits < 32, "fraction bits out of range");

public:
    typedef Storage RawType;
    static constexpr unsigned kFractionBits = FractionBits;
    static constexpr Storage kOne = static_cast<Storage>(1) << FractionBits;

    constexpr FixedPointT() : m_raw(0) {}
    // From an integer: n * 2^FractionBits kept to 32 bits (out-of-range integers wrap).
    constexpr FixedPointT(int n) : m_raw(FromInt(static_cast<std::uint64_t>(n))) {}
    constexpr FixedPointT(long n) : m_raw(FromInt(static_cast<std::uint64_t>(n))) {}
    constexpr FixedPointT(long long n) : m_raw(FromInt(static_cast<std::uint64_t>(n))) {}
    constexpr FixedPointT(unsigned n) : m_raw(FromInt(n)) {}
    constexpr FixedPointT(unsigned long n) : m_raw(FromInt(n)) {}
    constexpr FixedPointT(unsigned long long n) : m_raw(FromInt(n)) {}
    // From floating point: value * 2^FractionBits truncated toward zero.
    constexpr FixedPointT(float f) : m_raw(FromDouble(static_cast<double>(f))) {}
    constexpr FixedPointT(double d) : m_raw(FromDouble(d)) {}

    static constexpr FixedPointT FromRaw(std::int32_t raw) { return FixedPointT(raw, RawTag()); }
    constexpr std::int32_t Raw() const { return m_raw; }
    constexpr void SetRaw(std::int32_t raw) { m_raw = raw; }

    // Floor: the arithmetic shift drops the fraction toward minus infinity (-0.5 gives -1).
    constexpr int ToInt() const { return m_raw >> FractionBits; }
    constexpr float ToFloat() const { return static_cast<float>(m_raw) / static_cast<float>(kOne); }
    constexpr double ToDouble() const { return static_cast<double>(m_raw) / static_cast<double>(kOne); }
    constexpr explicit operator int() const { return ToInt(); }
    constexpr explicit operator float() const { return ToFloat(); }
    constexpr explicit operator double() const { return ToDouble(); }

    constexpr FixedPointT operator-() const { return FromRaw(Sub(0, m_raw)); }
    constexpr FixedPointT operator+() const { return *this; }

    constexpr FixedPointT& operator+=(FixedPointT b) { m_raw = Add(m_raw, b.m_raw); return *this; }
    constexpr FixedPointT& operator-=(FixedPointT b) { m_raw = Sub(m_raw, b.m_raw); return *this; }
    constexpr FixedPointT& operator*=(FixedPointT b) { m_raw = Mul(m_raw, b.m_raw); return *this; }
    constexpr FixedPointT& operator/=(FixedPointT b) { m_raw = Div(m_raw, b.m_raw); return *this; }

    friend constexpr FixedPointT operator+(FixedPointT a, FixedPointT b) { return FromRaw(Add(a.m_raw, b.m_raw)); }
    friend constexpr FixedPointT operator-(FixedPointT a, FixedPointT b) { return FromRaw(Sub(a.m_raw, b.m_raw)); }
    friend constexpr FixedPointT operator*(FixedPointT a, FixedPointT b) { return FromRaw(Mul(a.m_raw, b.m_raw)); }
    friend constexpr FixedPointT operator/(FixedPointT a, FixedPointT b) { return FromRaw(Div(a.m_raw, b.m_raw)); }

    friend constexpr bool operator==(FixedPointT a, FixedPointT b) { return a.m_raw == b.m_raw; }
    friend constexpr bool operator!=(FixedPointT a, FixedPointT b) { return a.m_raw != b.m_raw; }
    friend constexpr bool operator<(FixedPointT a, FixedPointT b) { return a.m_raw < b.m_raw; }
    friend constexpr bool operator<=(FixedPointT a, FixedPointT b) { return a.m_raw <= b.m_raw; }
    friend constexpr bool operator>(FixedPointT a, FixedPointT b) { return a.m_raw > b.m_raw; }
    friend constexpr bool operator>=(FixedPointT a, FixedPointT b) { return a.m_raw >= b.m_raw; }

    static constexpr std::int32_t Add(std::int32_t a, std::int32_t b) {
        return WrapTo32U(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }
    static constexpr std::int32_t Sub(std::int32_t a, std::int32_t b) {
        return WrapTo32U(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    }
    // Floor of the exact product (arithmetic shift of the 64-bit product), low 32 bits kept.
    static constexpr std::int32_t Mul(std::int32_t a, std::int32_t b) {
        return WrapTo32((static_cast<std::int64_t>(a) * b) >> FractionBits);
    }
    // (a << 32) / b truncated toward zero, then shifted right arithmetically by
    // 32 - FractionBits; low 32 bits kept, so an out-of-range quotient wraps.
    static constexpr std::int32_t Div(std::int32_t a, std::int32_t b) {
        if (b == 0) {
            // A zero divisor has no defined result; saturate toward the dividend's sign
            // rather than trap.
            return a >= 0 ? INT32_MAX : INT32_MIN;
        }
        // |a| * 2^32 <= 2^63, so the widened dividend always fits.
        const std::int64_t dividend = static_cast<std::int64_t>(a) * (static_cast<std::int64_t>(1) << 32);
        std::int64_t q = 0;
        if (b == -1) {
            // The one quotient that overflows 64 bits (INT64_MIN / -1): negate modulo 2^64.
            q = static_cast<std::int64_t>(0ull - static_cast<std::uint64_t>(dividend));
        } else {
            q = dividend / b;
        }
        return WrapTo32(q >> (32 - FractionBits));
    }

private:
    struct RawTag {};
    constexpr FixedPointT(std::int32_t raw, RawTag) : m_raw(raw) {}

    static constexpr std::int32_t FromInt(std::uint64_t n) {
        return WrapTo32U(static_cast<std::uint32_t>(n) << FractionBits);
    }

    // Truncation toward zero. NaN and values beyond 64 bits have no fixed-point meaning:
    // NaN gives 0 and the others are clamped to 64 bits before wrapping, never undefined.
    static constexpr std::int32_t FromDouble(double d) {
        const double scaled = d * static_cast<double>(kOne);
        if (!(scaled == scaled)) return 0;
        if (scaled >= 9223372036854775808.0) return WrapTo32(INT64_MAX);
        if (scaled <= -9223372036854775808.0) return WrapTo32(INT64_MIN);
        return WrapTo32(static_cast<std::int64_t>(scaled));
    }

    std::int32_t m_raw;
};

typedef FixedPointT<std::int32_t, 16u> FixedPoint;

// FixedPoint is handed to the fixed-point GL calls as an array of 32-bit values.
static_assert(sizeof(FixedPoint) == 4, "FixedPoint must be exactly its raw value");
static_assert(std::is_standard_layout<FixedPoint>::value && std::is_trivially_copyable<FixedPoint>::value,
              "FixedPoint must stay a plain 32-bit value");

// Raw-value literal helper: FP_RAW(0x10000) is 1.0.
constexpr FixedPoint FP_RAW(std::int32_t raw) { return FixedPoint::FromRaw(raw); }

} // namespace mw

#endif
