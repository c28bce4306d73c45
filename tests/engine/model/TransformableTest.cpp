// Transformables: placement, local and world moves and turns with both matrices kept as
// inverses, and the debug drawing of the axes read back from the headless context.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/model/Transformable.h"
#include "tests/engine/model/FixedExpect.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"

using fixedexpect::F;
using fixedexpect::Near;
using fixedexpect::V;
using mw::Quaternion;
using mw::Transformable;
using mw::Vector3;

namespace {

// A quarter turn about y. Its matrix takes x to +z and z to -x.
Quaternion QuarterY() { return Quaternion(V(0, 1, 0), F(90)); }

// Position and axes agree with the matrices, and the matrices are inverses.
void ExpectConsistent(const Transformable& t) {
    EXPECT_TRUE(Near(t.m_XAxis, t.m_InverseMatrix.GetRow(0), 0));
    EXPECT_TRUE(Near(t.m_YAxis, t.m_InverseMatrix.GetRow(1), 0));
    EXPECT_TRUE(Near(t.m_ZAxis, t.m_InverseMatrix.GetRow(2), 0));
    EXPECT_TRUE(Near(t.m_Position, t.m_Matrix.GetTranslationPortion(), 0));
    EXPECT_TRUE(Near(t.m_Matrix * t.m_InverseMatrix, fixedexpect::Identity(), 64));
    EXPECT_TRUE(Near(t.m_InverseMatrix * t.m_Matrix, fixedexpect::Identity(), 64));
}

} // namespace

TEST(TransformableTest, StartsAtTheOriginOnTheWorldAxes) {
    Transformable t;
    EXPECT_TRUE(Near(t.m_Matrix, fixedexpect::Identity(), 0));
    EXPECT_TRUE(Near(t.m_InverseMatrix, fixedexpect::Identity(), 0));
    EXPECT_EQ(Vector3(), t.m_Position);
    EXPECT_EQ(V(1, 0, 0), t.m_XAxis);
    EXPECT_EQ(V(0, 1, 0), t.m_YAxis);
    EXPECT_EQ(V(0, 0, 1), t.m_ZAxis);
}

TEST(TransformableTest, SetPositionKeepsTheAxesAndPutsMinusThePositionInObjectAxes) {
    Transformable t;
    t.SetRotation(QuarterY());
    const Vector3 x = t.m_XAxis, y = t.m_YAxis, z = t.m_ZAxis;
    t.SetPosition(V(1, 2, 3));
    EXPECT_EQ(x, t.m_XAxis);
    EXPECT_EQ(y, t.m_YAxis);
    EXPECT_EQ(z, t.m_ZAxis);
    EXPECT_EQ(V(1, 2, 3), t.m_Matrix.GetTranslationPortion());
    // Object x is world -z and object z world x: (-dot(x, p), -dot(y, p), -dot(z, p)).
    EXPECT_TRUE(Near(t.m_InverseMatrix.GetTranslationPortion(), V(3, -2, -1), 8));
    ExpectConsistent(t);
}

TEST(TransformableTest, MovesAndTurns) {
    struct Case {
        const char* name;
        std::function<void(Transformable&)> steps;
        Vector3 position;
        Vector3 zAxis;
    };
    const Case cases[] = {
        {"local move after a quarter turn follows the turned z",
         [](Transformable& t) { t.RotateLocal(QuarterY()); t.MoveLocal(V(0, 0, 1)); }, V(-1, 0, 0), V(-1, 0, 0)},
        {"world move after a quarter turn follows world z",
         [](Transformable& t) { t.RotateLocal(QuarterY()); t.MoveWorld(V(0, 0, 1)); }, V(0, 0, 1), V(-1, 0, 0)},
        {"world turn carries the position about the origin",
         [](Transformable& t) { t.SetPosition(V(2, 0, 0)); t.RotateWorld(QuarterY()); }, V(0, 0, 2), V(-1, 0, 0)},
        {"local turn keeps the position",
         [](Transformable& t) { t.SetPosition(V(2, 0, 0)); t.RotateLocal(QuarterY()); }, V(2, 0, 0), V(-1, 0, 0)},
        {"local moves add up in turned axes",
         [](Transformable& t) {
             t.SetPosition(V(1, 1, 1));
             t.RotateLocal(QuarterY());
             t.MoveLocal(V(2, 0, 0));
             t.MoveLocal(V(0, 3, 0));
         },
         V(1, 4, 3), V(-1, 0, 0)},
        {"set rotation is the transposed turn", [](Transformable& t) { t.SetRotation(QuarterY()); }, V(0, 0, 0),
         V(1, 0, 0)},
        {"clearing the rotation keeps the position",
         [](Transformable& t) {
             t.SetPosition(V(2, 3, 4));
             t.RotateLocal(QuarterY());
             t.MoveLocal(V(0, 0, 1));
             t.ClearRotation();
         },
         V(1, 3, 4), V(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transformable t;
        c.steps(t);
        EXPECT_TRUE(Near(t.m_Position, c.position, 16));
        EXPECT_TRUE(Near(t.m_ZAxis, c.zAxis, 16));
        // The axes stay a right-handed unit frame.
        EXPECT_TRUE(Near(t.m_XAxis.cross(t.m_YAxis), t.m_ZAxis, 16));
        ExpectConsistent(t);
    }
}

// Nothing renormalises: the two matrices drift apart only by the rounding of each step.
TEST(TransformableTest, RepeatedSmallTurnsKeepTheMatricesCloseToInverse) {
    Transformable t;
    t.SetPosition(V(3, -2, 5));
    const Quaternion step(V(0.6, 0.8, 0), F(7));
    for (int i = 0; i < 10; ++i) {
        t.RotateLocal(step);
        t.MoveLocal(V(0.25, 0, 0));
        t.RotateWorld(Quaternion(V(0, 0, 1), F(3)));
    }
    EXPECT_TRUE(Near(t.m_Matrix * t.m_InverseMatrix, fixedexpect::Identity(), 160));
    EXPECT_TRUE(Near(t.m_InverseMatrix.FastTransformPoint(t.m_Position), Vector3(), 256));
    EXPECT_TRUE(Near(t.m_XAxis, t.m_InverseMatrix.GetRow(0), 0));
    EXPECT_TRUE(Near(t.m_Position, t.m_Matrix.GetTranslationPortion(), 0));
}

TEST(TransformableTest, DrawShowsThePositionAndTheAxesInTheirColours) {
    testsupport::ProfileScope profile;
    testsupport::HeadlessGL gl(64, 64);
    ASSERT_TRUE(gl.Ok());
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Eight pixels a unit, the origin at the centre.
    glOrthox(F(-4).Raw(), F(4).Raw(), F(-4).Raw(), F(4).Raw(), F(-10).Raw(), F(10).Raw());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColorx(0, 0, 0, 0x10000);
    glClear(GL_COLOR_BUFFER_BIT);

    Transformable t;
    t.RotateLocal(Quaternion(V(0.6, 0.8, 0), F(50)));
    t.SetPosition(V(-1, -0.5, 0));
    t.Draw();
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));

    const testsupport::Image image = testsupport::ReadScreen();
    auto pixelOf = [](const Vector3& p, int& x, int& y) {
        x = static_cast<int>((p.x.ToDouble() + 4) * 8);
        y = static_cast<int>((4 - p.y.ToDouble()) * 8);
    };
    auto shownNear = [&](const Vector3& p, testsupport::Rgba colour) {
        int x = 0, y = 0;
        pixelOf(p, x, y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.At(x + dx, y + dy) == colour) return true;
        return false;
    };
    const Vector3 axes[3] = {t.m_XAxis, t.m_YAxis, t.m_ZAxis};
    const testsupport::Rgba colours[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Three quarters along each line, which is 2.0 long; nothing of it past the end.
        EXPECT_TRUE(shownNear(t.m_Position + axes[i] * F(1.5), colours[i]));
        EXPECT_FALSE(shownNear(t.m_Position + axes[i] * F(2.5), colours[i]));
    }
    // The point is four pixels wide: its corners show past the one-pixel lines.
    EXPECT_GE(image.Count(testsupport::Rgba{255, 255, 255, 255}), 4u);
    EXPECT_TRUE(shownNear(t.m_Position, testsupport::Rgba{255, 255, 255, 255}));

    // ApplyTransformation multiplies the current matrix by the object-to-world matrix.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatex(0, 0, F(-3).Raw());
    t.ApplyTransformation();
    GLfixed read[16];
    glGetFixedv(GL_MODELVIEW_MATRIX, read);
    mw::Matrix4 expected;
    expected.CreateTranslation(V(0, 0, -3));
    expected = expected * t.m_Matrix;
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(Near(mw::FP_RAW(read[i]), expected.m[i], 2)) << i;
}
