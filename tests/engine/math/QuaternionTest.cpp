/*
 * Checks the fixed-point quaternion: construction, product, conjugate and inverse, then the two
 * ways of rotating a vector, directly and through a matrix. Algebra on whole numbers is compared
 * exactly, while results that pass through sine, cosine or a root mostly get a tolerance of a few
 * raw steps. Components are ordered x, y, z, w with the scalar part last, and angles are in
 * degrees.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "engine/math/Matrix4.h"
#include "engine/math/Real.h"
#include "tests/engine/math/MathPrinters.h"

namespace {

using mw::FixedPoint;
using mw::FP_RAW;
using mw::Matrix4;
using mw::Quaternion;
using mw::Vector3;

Vector3 V(double x, double y, double z) { return Vector3(FixedPoint(x), FixedPoint(y), FixedPoint(z)); }
Quaternion Q(double x, double y, double z, double w) {
    return Quaternion(FixedPoint(x), FixedPoint(y), FixedPoint(z), FixedPoint(w));
}

// The label names the failing case, since many checks share this helper and some run from a table.
void ExpectQuat(const Quaternion& q, const Quaternion& want, const char* what) {
    EXPECT_EQ(q.x, want.x) << what;
    EXPECT_EQ(q.y, want.y) << what;
    EXPECT_EQ(q.z, want.z) << what;
    EXPECT_EQ(q.w, want.w) << what;
}

// Within a few steps per component: rotations go through the interpolated sine.
void ExpectNear(const Vector3& v, const Vector3& want, std::int32_t steps) {
    EXPECT_LE(std::abs(v.x.Raw() - want.x.Raw()), steps) << testing::PrintToString(v);
    EXPECT_LE(std::abs(v.y.Raw() - want.y.Raw()), steps) << testing::PrintToString(v);
    EXPECT_LE(std::abs(v.z.Raw() - want.z.Raw()), steps) << testing::PrintToString(v);
}

TEST(Quaternion, Construction) {
    ExpectQuat(Quaternion(), Q(0, 0, 0, 1), "default");
    // The angle is halved: sin 45 and cos 45 are both 0.70711, or 46341 raw. The sine scales the
    // axis and the cosine becomes w.
    ExpectQuat(Quaternion(V(0, 0, 1), FixedPoint(90)), Quaternion(FP_RAW(0), FP_RAW(0), FP_RAW(46341), FP_RAW(46341)),
               "90 degrees about z");
    ExpectQuat(Quaternion(V(1, 0, 0), FixedPoint(180)), Q(1, 0, 0, 0), "half turn about x");
    ExpectQuat(Quaternion(V(0, 1, 0), FixedPoint(0)), Q(0, 0, 0, 1), "no turn");
    // Half of raw 3 is raw 1 (rounded down); of raw -3, raw -2.
    ExpectQuat(Quaternion(V(0, 0, 1), FP_RAW(3)), Quaternion(FixedPoint(), FixedPoint(), mw::sin(FP_RAW(1)),
                                                             mw::cos(FP_RAW(1))), "odd raw angle");
    ExpectQuat(Quaternion(V(0, 0, 1), FP_RAW(-3)), Quaternion(FixedPoint(), FixedPoint(), mw::sin(FP_RAW(-2)),
                                                              mw::cos(FP_RAW(-2))), "odd negative raw angle");

    Quaternion q;
    q.Set(FixedPoint(1), FixedPoint(2), FixedPoint(3), FixedPoint(4));
    ExpectQuat(q, Q(1, 2, 3, 4), "Set components");
    q.Set(V(0, 0, 1), FixedPoint(90));
    ExpectQuat(q, Quaternion(V(0, 0, 1), FixedPoint(90)), "Set axis and angle");

    // from (1, 0, 0) to (0, 1, 0): (0, 0, 1, 1) / sqrt(2).
    const Quaternion turn(V(1, 0, 0), V(0, 1, 0));
    EXPECT_EQ(turn.x, FixedPoint());
    EXPECT_EQ(turn.y, FixedPoint());
    // For a quarter turn the sine and cosine of the half angle are equal, so z and w must match
    // exactly; only their common size may be off by rounding.
    EXPECT_EQ(turn.z.Raw(), turn.w.Raw());
    EXPECT_NEAR(turn.z.Raw(), 46341, 2);
    // Parallel vectors have a zero cross product and so give no axis; the result must still be the
    // identity.
    ExpectQuat(Quaternion(V(0, 1, 0), V(0, 1, 0)), Q(0, 0, 0, 1), "from a vector to itself");
}

TEST(Quaternion, HamiltonProduct) {
    const Quaternion i = Q(1, 0, 0, 0), j = Q(0, 1, 0, 0), k = Q(0, 0, 1, 0), one = Q(0, 0, 0, 1);
    const struct { Quaternion a, b, product; const char* what; } cases[] = {
        {i, j, k, "ij = k"},
        {j, k, i, "jk = i"},
        {k, i, j, "ki = j"},
        {j, i, Q(0, 0, -1, 0), "ji = -k"},
        {i, i, Q(0, 0, 0, -1), "ii = -1"},
        {one, Q(1, 2, 3, 4), Q(1, 2, 3, 4), "identity x q"},
        {Q(1, 2, 3, 4), one, Q(1, 2, 3, 4), "q x identity"},
        {Q(1, 2, 3, 4), Q(5, 6, 7, 8), Q(24, 48, 48, -6), "general"},
    };
    // In the general case w = 4*8 - 1*5 - 2*6 - 3*7 = -6 and x = 4*5 + 1*8 + 2*7 - 3*6 = 24. The
    // ij and ji rows fix the order of the operands.
    for (const auto& c : cases) ExpectQuat(c.a * c.b, c.product, c.what);
}

TEST(Quaternion, ConjugateNormInverse) {
    ExpectQuat(Quaternion().Conjugate(), Quaternion(), "conjugate of identity");
    ExpectQuat(Q(1, -2, 3, 4).Conjugate(), Q(-1, 2, -3, 4), "conjugate");
    ExpectQuat(Q(1, -2, 3, 4).Pure(), Q(1, -2, 3, 0), "pure");
    EXPECT_EQ(Q(0, 0, 0, 2).Norm(), FixedPoint(2));
    EXPECT_EQ(Q(1, 1, 1, 1).Norm(), FixedPoint(2));       // the length, not its square
    // Here 2 / 2 gives 1, where the squared norm would give 0.5. The result has unit length, so it
    // undoes the original only when that has unit length too.
    ExpectQuat(Q(0, 0, 0, 2).Inverse(), Q(0, 0, 0, 1), "inverse is conjugate / norm, not / norm squared");
    ExpectQuat(Q(2, 0, 0, 0).Inverse(), Q(-1, 0, 0, 0), "inverse of a pure quaternion");

    // A rotation quaternion has norm 1, so the product with its inverse should be the identity, up
    // to rounding.
    const Quaternion q(V(0, 1, 0), FixedPoint(40));
    const Quaternion back = q * q.Inverse();
    EXPECT_NEAR(back.w.Raw(), 0x10000, 4);
    EXPECT_NEAR(back.x.Raw(), 0, 4);
    EXPECT_NEAR(back.y.Raw(), 0, 4);
    EXPECT_NEAR(back.z.Raw(), 0, 4);
}

TEST(Quaternion, TransformAndMatrixTurnOppositeWays) {
    const Quaternion q(V(0, 0, 1), FixedPoint(90));
    // A positive angle about z turns x towards y.
    ExpectNear(q.Transform(V(1, 0, 0)), V(0, 1, 0), 4);
    ExpectNear(q.Transform(V(0, 1, 0)), V(-1, 0, 0), 4);
    // A vector along the axis keeps its direction and also its length of 2.
    ExpectNear(q.Transform(V(0, 0, 2)), V(0, 0, 2), 4);
    EXPECT_EQ(Quaternion().Transform(V(1, 2, 3)), V(1, 2, 3));

    // The matrix is the transpose of Transform's: it turns by the inverse rotation.
    Matrix4 m(nullptr);
    // Filling the matrix with nines first shows that ToMatrix writes the constant elements too,
    // not just the rotation block.
    for (FixedPoint& e : m.m) e = FixedPoint(9);
    q.ToMatrix(m);
    ExpectNear(m.FastTransformPoint(V(1, 0, 0)), V(0, -1, 0), 4);
    ExpectNear(m.FastTransformPoint(V(0, 1, 0)), V(1, 0, 0), 4);
    const int zeros[] = {3, 7, 11, 12, 13, 14};
    for (int i : zeros) EXPECT_EQ(m.m[i], FixedPoint()) << "element " << i;
    EXPECT_EQ(m.m[15], FixedPoint(1));

    Matrix4 identity;
    Quaternion().ToMatrix(identity);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(identity.m[i], FixedPoint(i % 5 == 0 ? 1 : 0)) << "element " << i;
}

// Doubled products are one 64-bit product shifted by 15, not two rounded halves.
TEST(Quaternion, ToMatrixDoubledProducts) {
    const Quaternion q(FixedPoint(), FixedPoint(), FP_RAW(3), FP_RAW(0x8001));
    Matrix4 m;
    q.ToMatrix(m);
    EXPECT_EQ(m.m[4].Raw(), 3);                     // (0x8001 * 3) >> 15; twice (.. >> 16) would be 2
    // Element 1 is 2xy - 2zw. The product is shifted before it is subtracted, giving 0 - 3;
    // shifting the negative product instead would round down to -4.
    EXPECT_EQ(m.m[1].Raw(), -3);
    // The diagonal is 1 minus doubled squares, and z is too small for its square to survive the
    // shift.
    EXPECT_EQ(m.m[0].Raw(), 0x10000);               // (3 * 3) >> 15 = 0
}

TEST(Quaternion, AxisAndAngleAreAlwaysZero) {
    // The samples are the identity, a quarter turn and a quaternion that is not of unit length, so
    // a result that depended on the components would show.
    const Quaternion samples[] = {Quaternion(), Quaternion(V(0, 0, 1), FixedPoint(90)), Q(1, 2, 3, 4)};
    for (const Quaternion& q : samples) {
        EXPECT_EQ(q.GetAxis(), V(0, 0, 0));
        EXPECT_EQ(q.GetAngle(), FixedPoint());
    }
}

} // namespace
