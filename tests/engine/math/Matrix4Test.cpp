/*
 * Checks the fixed-point 4x4 matrix with exact equality, which works because whole numbers and
 * halves have exact fixed-point forms. Small helpers build the inputs and compare matrices element
 * by element. One input stores i + 1 in element i, so a misplaced element shows up as a wrong
 * number. The cases go from storage layout through transforms, products and inverses to overflow,
 * where results have to wrap.
 */
#include "engine/math/Matrix4.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/math/NormalTable.h"
#include "tests/engine/math/MathPrinters.h"

namespace {

using mw::FixedPoint;
using mw::FP_RAW;
using mw::Matrix4;
using mw::Vector3;

Vector3 V(double x, double y, double z) { return Vector3(FixedPoint(x), FixedPoint(y), FixedPoint(z)); }

// Sixteen distinct values 1.0 .. 16.0 in element order.
Matrix4 Counting() {
    FixedPoint values[16];
    for (int i = 0; i < 16; ++i) values[i] = FixedPoint(i + 1);
    return Matrix4(values);
}

// Rotation by 90 degrees about z (x to y) followed by a translation.
Matrix4 RotateZ90Then(const Vector3& t) {
    Matrix4 m;
    m.SetIdentity();
    // A column holds the image of its axis: x goes to (0, 1, 0) and y to (-1, 0, 0). Column 2
    // keeps its identity value, so z is unchanged.
    m.SetColumn(0, V(0, 1, 0), FixedPoint());
    m.SetColumn(1, V(-1, 0, 0), FixedPoint());
    m.SetTranslationPortion(t);
    return m;
}

void ExpectSame(const Matrix4& a, const Matrix4& b) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.m[i], b.m[i]) << "element " << i;
}

TEST(Matrix4, ConstructionAndReset) {
    const Matrix4 zero;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(zero.m[i], FixedPoint()) << "element " << i;

    const Matrix4 counting = Counting();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(counting.m[i], FixedPoint(i + 1)) << "element " << i;

    Matrix4 m = counting;
    m.SetIdentity();
    // Indices 0, 5, 10 and 15 are the diagonal, the multiples of 5 below 16.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], FixedPoint(i % 5 == 0 ? 1 : 0)) << "element " << i;
    EXPECT_EQ(m.FastTransformPoint(V(1.5, -2, 3)), V(1.5, -2, 3));
    m.SetZero();
    ExpectSame(m, zero);
}

TEST(Matrix4, ColumnMajorLayout) {
    Matrix4 m;
    // Column c fills elements 4c to 4c + 3, so column 2 is 8 to 11 with the fourth value at 11.
    m.SetColumn(2, V(1, 2, 3), FixedPoint(4));
    EXPECT_EQ(m.m[8], FixedPoint(1));
    EXPECT_EQ(m.m[11], FixedPoint(4));
    EXPECT_EQ(m.GetColumn(2), V(1, 2, 3));
    // Row r fills elements r, r + 4, r + 8 and r + 12. Row 1 therefore crosses column 2 at element
    // 9 and replaces the 2 stored there by the 7 checked below.
    m.SetRow(1, V(5, 6, 7), FixedPoint(8));
    EXPECT_EQ(m.m[1], FixedPoint(5));
    EXPECT_EQ(m.m[9], FixedPoint(7));
    EXPECT_EQ(m.m[13], FixedPoint(8));
    EXPECT_EQ(m.GetRow(1), V(5, 6, 7));
    // Row 3 is 4, 8, 12, 16; GetRow returns the first three.
    EXPECT_EQ(Counting().GetRow(3), V(4, 8, 12));

    m.SetTranslationPortion(V(-1, -2, -3));
    EXPECT_EQ(m.GetTranslationPortion(), V(-1, -2, -3));
    EXPECT_EQ(m.GetColumn(3), V(-1, -2, -3));
    m.SetScalePortion(V(2, 3, 4));
    EXPECT_EQ(m.GetScalePortion(), V(2, 3, 4));
    // The scale lies on the diagonal, so its y part replaces the 6 that SetRow put in element 5.
    EXPECT_EQ(m.m[5], FixedPoint(3));
}

TEST(Matrix4, TranslationAndScale) {
    Matrix4 t;
    t.CreateTranslation(V(1, 2, 3));
    EXPECT_EQ(t.FastTransformPoint(V(0, 0, 0)), V(1, 2, 3));
    EXPECT_EQ(t.FastTransformNormal(V(0, 1, 0)), V(0, 1, 0));   // the translation is ignored

    // Starting from a full matrix shows that CreateScale also clears what was there: element 12
    // held 13.
    Matrix4 s = Counting();
    s.CreateScale(V(2, 3, 4));
    EXPECT_EQ(s.FastTransformPoint(V(1, 1, 1)), V(2, 3, 4));
    EXPECT_EQ(s.m[12], FixedPoint());

    // Products apply right to left: (t x s) p = t (s p).
    EXPECT_EQ((t * s).FastTransformPoint(V(1, 1, 1)), V(3, 5, 7));
    // Here the point is moved first, to (2, 3, 4), then scaled to (4, 9, 16). The other order
    // scales to (2, 3, 4) and then moves to (3, 5, 7).
    EXPECT_EQ((s * t).FastTransformPoint(V(1, 1, 1)), V(4, 9, 16));
}

TEST(Matrix4, FastTransformIgnoresBottomRow) {
    Matrix4 m;
    m.SetIdentity();
    // With this row a full transform of (1, 2, 3) would give w = 5 + 10 + 15 + 9 = 39; the result
    // must show no trace of it.
    m.SetRow(3, V(5, 5, 5), FixedPoint(9));
    EXPECT_EQ(m.FastTransformPoint(V(1, 2, 3)), V(1, 2, 3));

    // The byte overload takes components as whole numbers from 0 to 255: 128 must not turn
    // negative, nor 255 be scaled to 1.
    const unsigned char bytes[3] = {0, 128, 255};
    Vector3 out;
    m.FastTransformPoint(bytes, out);
    EXPECT_EQ(out, V(0, 128, 255));
    m.CreateTranslation(V(-0.5, 0, 1));
    m.FastTransformPoint(bytes, out);
    EXPECT_EQ(out, V(-0.5, 128, 256));
}

TEST(Matrix4, ProductsSumsAndTranspose) {
    const Matrix4 a = Counting();
    Matrix4 identity;
    identity.SetIdentity();
    ExpectSame(a * identity, a);
    ExpectSame(identity * a, a);

    Matrix4 t, tt;
    a.Transpose(t);
    EXPECT_EQ(t.m[1], FixedPoint(5));
    EXPECT_EQ(t.m[4], FixedPoint(2));
    t.Transpose(tt);
    ExpectSame(tt, a);

    Matrix4 self = a;
    // Source and destination are the same object here, so a plain element-by-element copy would
    // overwrite values before they are read.
    self.Transpose(self);           // in place
    ExpectSame(self, t);

    const Matrix4 doubled = a + a;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(doubled.m[i], FixedPoint(2 * (i + 1)));
    ExpectSame(doubled - a, a);

    // Element (0, 0) of a x a: row 0 of a is 1, 5, 9, 13 and column 0 is 1, 2, 3, 4.
    EXPECT_EQ((a * a).m[0], FixedPoint(1 + 10 + 27 + 52));
}

TEST(Matrix4, OrthogonalInverse) {
    const Matrix4 m = RotateZ90Then(V(1, 0, 0));
    Matrix4 inv;
    m.OrthogonalInverse(inv);
    // The translation is merely negated: (-1, 0, 0), not the true (0, 1, 0).
    EXPECT_EQ(inv.GetTranslationPortion(), V(-1, 0, 0));
    // The rotation part is transposed: column 0 of the result is row 0 of the rotation, (0, -1,
    // 0).
    EXPECT_EQ(inv.GetColumn(0), V(0, -1, 0));
    EXPECT_EQ(inv.GetColumn(1), V(1, 0, 0));
    EXPECT_EQ(inv.m[3], FixedPoint());
    EXPECT_EQ(inv.m[7], FixedPoint());
    EXPECT_EQ(inv.m[11], FixedPoint());
    EXPECT_EQ(inv.m[15], FixedPoint(1));

    // A true inverse for a pure rotation and for a pure translation.
    Matrix4 rotation = RotateZ90Then(V(0, 0, 0)), rotationInverse;
    rotation.OrthogonalInverse(rotationInverse);
    // The rotation takes (1, 2, 3) to (-2, 1, 3) and the inverse brings it back. With rotation or
    // translation alone, negating the translation is enough.
    EXPECT_EQ(rotationInverse.FastTransformPoint(rotation.FastTransformPoint(V(1, 2, 3))), V(1, 2, 3));
    Matrix4 shift, shiftInverse;
    shift.CreateTranslation(V(4, -5, 6));
    shift.OrthogonalInverse(shiftInverse);
    EXPECT_EQ(shiftInverse.FastTransformPoint(shift.FastTransformPoint(V(1, 2, 3))), V(1, 2, 3));

    Matrix4 self = m;
    self.OrthogonalInverse(self);   // in place
    ExpectSame(self, inv);
}

TEST(Matrix4, GetRotation) {
    const Matrix4 r = Counting().GetRotation();
    // The upper-left 3x3 block survives. The translation and the rest of the bottom row become 0,
    // and the corner changes from 16 to 1.
    const int kept[] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
    for (int i : kept) EXPECT_EQ(r.m[i], FixedPoint(i + 1)) << "element " << i;
    const int cleared[] = {3, 7, 11, 12, 13, 14};
    for (int i : cleared) EXPECT_EQ(r.m[i], FixedPoint()) << "element " << i;
    EXPECT_EQ(r.m[15], FixedPoint(1));
}

TEST(Matrix4, FastTransformNormalByIndex) {
    const Matrix4 m = RotateZ90Then(V(7, 8, 9));
    Vector3 out;
    const unsigned char indices[] = {0, 1, 80, 161};
    for (unsigned char i : indices) {
        m.FastTransformNormal(i, out);
        EXPECT_EQ(out, mw::g_NormalTable[i]) << "index " << int(i);   // copied, the matrix not applied
    }
    // Indices come from model files: one beyond the table reads nothing past it.
    out = V(1, 1, 1);
    // The vector was preset to ones, so the zeros must be written by the call itself.
    m.FastTransformNormal(static_cast<unsigned char>(162), out);
    EXPECT_EQ(out, V(0, 0, 0));
    m.FastTransformNormal(static_cast<unsigned char>(255), out);
    EXPECT_EQ(out, V(0, 0, 0));
}

TEST(Matrix4, ProductsWrapWithoutTrapping) {
    FixedPoint extremes[16];
    // Even elements hold the largest raw value and odd ones the smallest.
    for (int i = 0; i < 16; ++i) extremes[i] = FP_RAW(i % 2 ? INT32_MIN : INT32_MAX);
    const Matrix4 big(extremes);
    // Each product keeps its low 32 bits after the shift, and the sum wraps: reference
    // in unsigned 64-bit arithmetic.
    std::uint32_t expected = 0;
    for (int k = 0; k < 4; ++k) {
        // Row 1 of the left factor times column 1 of the right. The row is all INT32_MIN and the
        // column alternates INT32_MAX and INT32_MIN, so the terms' low 32 bits are 0x8000, 0,
        // 0x8000, 0 and the sum is 0x10000.
        const std::int64_t product = static_cast<std::int64_t>(big.m[k * 4 + 1].Raw()) * big.m[4 + k].Raw();
        expected += static_cast<std::uint32_t>(static_cast<std::uint64_t>(product >> 16));
    }
    EXPECT_EQ(static_cast<std::uint32_t>((big * big).m[5].Raw()), expected);
    EXPECT_EQ((big + big).m[0].Raw(), -2);  // 0x7FFFFFFF doubled wraps to -2 raw
    // No value is checked: the call only has to finish with these extreme inputs.
    const Vector3 p = big.FastTransformPoint(Vector3(FP_RAW(INT32_MIN), FP_RAW(INT32_MAX), FP_RAW(-1)));
    (void)p;
}

} // namespace
