#ifndef MW_MATRIX4_H
#define MW_MATRIX4_H

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector3.h"

namespace mw {

// 4x4 matrix of 16.16 elements in COLUMN-MAJOR order, as the fixed-point GL matrix calls
// take it: row r, column c is m[c * 4 + r]; the translation is m[12], m[13], m[14].
class Matrix4 {
public:
    FixedPoint m[16];

    // Clears all sixteen elements, then copies values when given: without values the
    // matrix is ZERO, not the identity.
    explicit Matrix4(const FixedPoint* values = nullptr);

    void Set(const FixedPoint* values);
    void SetZero();
    void SetIdentity();

    Matrix4 operator+(const Matrix4& b) const;
    Matrix4 operator-(const Matrix4& b) const;
    // this x b.
    Matrix4 operator*(const Matrix4& b) const;

    void Transpose(Matrix4& out) const;
    // Upper 3x3 transposed and the translation merely NEGATED (not turned by the
    // transposed rotation): the inverse of a pure rotation or a pure translation only.
    // Callers rely on this exact rule.
    void OrthogonalInverse(Matrix4& out) const;

    void SetColumn(int i, const Vector3& v, FixedPoint w);
    Vector3 GetColumn(int i) const;
    void SetRow(int i, const Vector3& v, FixedPoint w);
    Vector3 GetRow(int i) const;

    Vector3 GetTranslationPortion() const;
    void SetTranslationPortion(const Vector3& t);
    // This matrix becomes the identity with the translation t.
    void CreateTranslation(const Vector3& t);
    // The diagonal elements themselves, not the column lengths.
    Vector3 GetScalePortion() const;
    void SetScalePortion(const Vector3& s);
    // This matrix becomes the identity with the diagonal s.
    void CreateScale(const Vector3& s);
    // Upper 3x3 only, m[15] = 1.0.
    Matrix4 GetRotation() const;

    // The bottom row is ignored and nothing is divided by w.
    Vector3 FastTransformPoint(const Vector3& p) const;
    // Three byte coordinates taken as whole numbers 0..255.
    void FastTransformPoint(const unsigned char xyz[3], Vector3& out) const;
    // Upper 3x3 times n: no translation, no renormalisation.
    Vector3 FastTransformNormal(const Vector3& n) const;
    // Entry index of g_NormalTable copied unchanged; the matrix is not applied.
    void FastTransformNormal(unsigned char index, Vector3& out) const;
};

} // namespace mw

#endif
