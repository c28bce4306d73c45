/*
 * Lets GoogleTest print the fixed-point number and vector types readably; the vector overloads
 * send each component through the scalar one.
 */
#ifndef TESTS_ENGINE_MATH_MATHPRINTERS_H
#define TESTS_ENGINE_MATH_MATHPRINTERS_H

#include <ostream>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// GoogleTest printers: raw value and decimal, so a failing expectation shows both.
namespace mw {

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads have to stay in the
// namespace of their types.
inline void PrintTo(const FixedPoint& v, std::ostream* os) {
    *os << v.ToDouble() << " (raw " << v.Raw() << ")";
}

inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(";
    PrintTo(v.x, os);
    *os << ", ";
    PrintTo(v.y, os);
    *os << ")";
}

inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(";
    PrintTo(v.x, os);
    *os << ", ";
    PrintTo(v.y, os);
    *os << ", ";
    PrintTo(v.z, os);
    *os << ")";
}

} // namespace mw

#endif
