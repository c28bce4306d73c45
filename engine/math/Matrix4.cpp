/*
 * Does the 16.16 arithmetic for transforms stored column by column in m. Results that are matrices
 * are built in a local one that starts at zero, so skipped cells stay 0 and the source may also be
 * the destination. The Create methods reset to the identity and then overwrite one portion, while
 * the portion setters alone leave all other elements as they were.
 */
#include "engine/math/Matrix4.h"

#include "engine/math/NormalTable.h"

namespace mw {

Matrix4::Matrix4(const FixedPoint* values) {
    SetZero();
    if (values) Set(values);
}

void Matrix4::Set(const FixedPoint* values) {
    for (int i = 0; i < 16; ++i) m[i] = values[i];
}

void Matrix4::SetZero() {
    for (FixedPoint& e : m) e = FixedPoint();
}

void Matrix4::SetIdentity() {
    SetZero();
    m[0] = m[5] = m[10] = m[15] = FixedPoint(1);
}

Matrix4 Matrix4::operator+(const Matrix4& b) const {
    Matrix4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = m[i] + b.m[i];
    return r;
}

Matrix4 Matrix4::operator-(const Matrix4& b) const {
    Matrix4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = m[i] - b.m[i];
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& b) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            FixedPoint sum;
            // Column c of the result is this matrix applied to column c of b, so b acts on a point
            // first: a translation by 5 times a scale by 2 takes x = 1 to 2 * 1 + 5 = 7. Each
            // product is floored to 16.16 before it is added.
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    }
    return r;
}

// Built in a temporary, so out may be this matrix.
void Matrix4::Transpose(Matrix4& out) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) r.m[c * 4 + row] = m[row * 4 + c];
    }
    out = r;
}

void Matrix4::OrthogonalInverse(Matrix4& out) const {
    Matrix4 r;
    for (int c = 0; c < 3; ++c) {
        for (int row = 0; row < 3; ++row) r.m[c * 4 + row] = m[row * 4 + c];
    }
    // Negated, not rotated: callers rely on it.
    r.m[12] = -m[12];
    r.m[13] = -m[13];
    r.m[14] = -m[14];
    // The rest of the bottom row is still 0 from r's construction.
    r.m[15] = FixedPoint(1);
    out = r;
}

void Matrix4::SetColumn(int i, const Vector3& v, FixedPoint w) {
    // i must be 0..3 and is not checked; column 3 is the translation, with w going to m[15].
    m[4 * i] = v.x;
    m[4 * i + 1] = v.y;
    m[4 * i + 2] = v.z;
    m[4 * i + 3] = w;
}

Vector3 Matrix4::GetColumn(int i) const {
    return Vector3(m[4 * i], m[4 * i + 1], m[4 * i + 2]);
}

void Matrix4::SetRow(int i, const Vector3& v, FixedPoint w) {
    // Elements of one row lie four apart: row 1 is m[1], m[5], m[9], m[13].
    m[i] = v.x;
    m[i + 4] = v.y;
    m[i + 8] = v.z;
    m[i + 12] = w;
}

Vector3 Matrix4::GetRow(int i) const {
    return Vector3(m[i], m[i + 4], m[i + 8]);
}

Vector3 Matrix4::GetTranslationPortion() const {
    return Vector3(m[12], m[13], m[14]);
}

void Matrix4::SetTranslationPortion(const Vector3& t) {
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
}

void Matrix4::CreateTranslation(const Vector3& t) {
    // Must come first: the setter below writes only three elements and would keep any old
    // rotation.
    SetIdentity();
    SetTranslationPortion(t);
}

Vector3 Matrix4::GetScalePortion() const {
    return Vector3(m[0], m[5], m[10]);
}

void Matrix4::SetScalePortion(const Vector3& s) {
    m[0] = s.x;
    m[5] = s.y;
    m[10] = s.z;
}

void Matrix4::CreateScale(const Vector3& s) {
    SetIdentity();
    SetScalePortion(s);
}

Matrix4 Matrix4::GetRotation() const {
    Matrix4 r;
    for (int c = 0; c < 3; ++c) {
        // The diagonal is copied as it stands, so a scale in the matrix stays in the result.
        for (int row = 0; row < 3; ++row) r.m[c * 4 + row] = m[c * 4 + row];
    }
    r.m[15] = FixedPoint(1);
    return r;
}

Vector3 Matrix4::FastTransformPoint(const Vector3& p) const {
    return Vector3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                   m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                   m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

void Matrix4::FastTransformPoint(const unsigned char xyz[3], Vector3& out) const {
    // A byte promotes to int and so takes the integer constructor: 200 becomes 200.0, raw
    // 0xC80000, and even 255 fits without wrapping.
    out = FastTransformPoint(Vector3(FixedPoint(xyz[0]), FixedPoint(xyz[1]), FixedPoint(xyz[2])));
}

Vector3 Matrix4::FastTransformNormal(const Vector3& n) const {
    return Vector3(m[0] * n.x + m[4] * n.y + m[8] * n.z,
                   m[1] * n.x + m[5] * n.y + m[9] * n.z,
                   m[2] * n.x + m[6] * n.y + m[10] * n.z);
}

void Matrix4::FastTransformNormal(unsigned char index, Vector3& out) const {
    // Indices come from model files; one past the table gives the zero normal rather
    // than a read beyond it.
    out = (index < kNormalTableSize) ? g_NormalTable[index] : Vector3();
}

} // namespace mw
