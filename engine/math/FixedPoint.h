#ifndef MW_FIXEDPOINT_H
#define MW_FIXEDPOINT_H

#include <cstdint>

namespace mw {

// Keeps the low 32 bits of a wider result. Conversion of an out-of-range value to a
// signed type is modular on every compiler we build with, never undefined.
inline std::int32_t WrapTo32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
inline std::int32_t WrapTo32U(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// Signed fixed-point number. Only one instance is used: 32-bit storage with 16 fraction
// bits (FixedPoint). The raw value is 32 bits on every platform, so files and the device
// agree; every operation wraps at 32 bits through 64-bit intermediates.
template <typename Storage, unsigned FractionBits>
class FixedPointT {
public:
    typedef Storage RawType;
    static const unsigned kFractionBits = FractionBits;
    static const Storage kOne = static_cast<Storage>(1) << FractionBits;

    FixedPointT() : m_raw(0) {}
    FixedPointT(int n) : m_raw(WrapTo32U(static_cast<std::uint32_t>(n) << FractionBits)) {}
    FixedPointT(long n) : m_raw(WrapTo32U(static_cast<std::uint32_t>(n) << FractionBits)) {}
    FixedPointT(unsigned n) : m_raw(WrapTo32U(n << FractionBits)) {}
    FixedPointT(unsigned long n) : m_raw(WrapTo32U(static_cast<std::uint32_t>(n) << FractionBits)) {}
    FixedPointT(long long n) : m_raw(WrapTo32U(static_cast<std::uint32_t>(n) << FractionBits)) {}
    FixedPointT(unsigned long long n) : m_raw(WrapTo32U(static_cast<std::uint32_t>(n) << FractionBits)) {}
    FixedPointT(float f) : m_raw(FromDouble(static_cast<double>(f))) {}
    FixedPointT(double d) : m_raw(FromDouble(d)) {}

    static FixedPointT FromRaw(std::int32_t raw) { FixedPointT v; v.m_raw = raw; return v; }
    std::int32_t Raw() const { return m_raw; }
    void SetRaw(std::int32_t raw) { m_raw = raw; }

    // Floor: the arithmetic shift drops the fraction toward minus infinity.
    int ToInt() const { return m_raw >> FractionBits; }
    float ToFloat() const { return static_cast<float>(m_raw) / static_cast<float>(kOne); }
    double ToDouble() const { return static_cast<double>(m_raw) / static_cast<double>(kOne); }
    explicit operator int() const { return ToInt(); }
    explicit operator float() const { return ToFloat(); }
    explicit operator double() const { return ToDouble(); }

    FixedPointT operator-() const { return FromRaw(WrapTo32U(0u - static_cast<std::uint32_t>(m_raw))); }
    FixedPointT operator+() const { return *this; }

    FixedPointT& operator+=(FixedPointT b) { m_raw = Add(m_raw, b.m_raw); return *this; }
    FixedPointT& operator-=(FixedPointT b) { m_raw = Sub(m_raw, b.m_raw); return *this; }
    FixedPointT& operator*=(FixedPointT b) { m_raw = Mul(m_raw, b.m_raw); return *this; }
    FixedPointT& operator/=(FixedPointT b) { m_raw = Div(m_raw, b.m_raw); return *this; }

    friend FixedPointT operator+(FixedPointT a, FixedPointT b) { return FromRaw(Add(a.m_raw, b.m_raw)); }
    friend FixedPointT operator-(FixedPointT a, FixedPointT b) { return FromRaw(Sub(a.m_raw, b.m_raw)); }
    friend FixedPointT operator*(FixedPointT a, FixedPointT b) { return FromRaw(Mul(a.m_raw, b.m_raw)); }
    friend FixedPointT operator/(FixedPointT a, FixedPointT b) { return FromRaw(Div(a.m_raw, b.m_raw)); }

    friend bool operator==(FixedPointT a, FixedPointT b) { return a.m_raw == b.m_raw; }
    friend bool operator!=(FixedPointT a, FixedPointT b) { return a.m_raw != b.m_raw; }
    friend bool operator<(FixedPointT a, FixedPointT b) { return a.m_raw < b.m_raw; }
    friend bool operator<=(FixedPointT a, FixedPointT b) { return a.m_raw <= b.m_raw; }
    friend bool operator>(FixedPointT a, FixedPointT b) { return a.m_raw > b.m_raw; }
    friend bool operator>=(FixedPointT a, FixedPointT b) { return a.m_raw >= b.m_raw; }

    static std::int32_t Add(std::int32_t a, std::int32_t b) {
        return WrapTo32U(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }
    static std::int32_t Sub(std::int32_t a, std::int32_t b) {
        return WrapTo32U(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    }
    // Floor of the exact product, low 32 bits kept.
    static std::int32_t Mul(std::int32_t a, std::int32_t b) {
        return WrapTo32((static_cast<std::int64_t>(a) * b) >> FractionBits);
    }
    // (a << 32) / b truncated toward zero, then shifted right by 16; low 32 bits kept.
    static std::int32_t Div(std::int32_t a, std::int32_t b) {
        if (b == 0) {
            // A zero divisor has no defined result; saturate toward the dividend's sign.
            return a >= 0 ? INT32_MAX : INT32_MIN;
        }
        const std::int64_t dividend = static_cast<std::int64_t>(a) * (static_cast<std::int64_t>(1) << 32);
        std::int64_t q;
        if (b == -1) {
            // The one quotient that overflows 64 bits (INT64_MIN / -1): negate modulo 2^64.
            q = static_cast<std::int64_t>(0ull - static_cast<std::uint64_t>(dividend));
        } else {
            q = dividend / b;
        }
        return WrapTo32(q >> (32 - FractionBits));
    }

private:
    // Truncation toward zero; values beyond 64 bits and NaN have no 16.16 meaning and
    // are taken modulo 2^32 of their clamped 64-bit form rather than left undefined.
    static std::int32_t FromDouble(double d) {
        const double scaled = d * static_cast<double>(kOne);
        if (!(scaled == scaled)) return 0;
        if (scaled >= 9.2233720368547758e18) return WrapTo32(INT64_MAX);
        if (scaled <= -9.2233720368547758e18) return WrapTo32(INT64_MIN);
        return WrapTo32(static_cast<std::int64_t>(scaled));
    }

    std::int32_t m_raw;
};

typedef FixedPointT<std::int32_t, 16u> FixedPoint;

// Raw-value literal helper: FP_RAW(0x10000) is 1.0.
inline FixedPoint FP_RAW(std::int32_t raw) { return FixedPoint::FromRaw(raw); }

} // namespace mw

#endif
