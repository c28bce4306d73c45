/*
 * Turns a clip matrix into six planes with inward normals and culls points, spheres and boxes
 * against them. A shape is rejected as soon as one plane has it wholly outside, so a sphere or box
 * beyond an edge of the frustum can still pass.
 */
#include "engine/model/Frustum.h"

#include <cstdint>

namespace mw {

// Elements 12 to 15 are read as the w row, so rows must lie in consecutive elements.
void Frustum::Set(const Matrix4& matrix) {
    const FixedPoint* m = matrix.m;
    // (a, b, c | d) per plane, in plane order.
    const FixedPoint coefficients[ePlaneCount][4] = {
        {m[12] - m[4], m[13] - m[5], m[14] - m[6], m[15] - m[7]},
        {m[4] + m[12], m[5] + m[13], m[6] + m[14], m[7] + m[15]},
        {m[0] + m[12], m[1] + m[13], m[2] + m[14], m[3] + m[15]},
        {m[12] - m[0], m[13] - m[1], m[14] - m[2], m[15] - m[3]},
        {m[8] + m[12], m[9] + m[13], m[10] + m[14], m[11] + m[15]},
        {m[12] - m[8], m[13] - m[9], m[14] - m[10], m[15] - m[11]},
    };
    for (int i = 0; i < ePlaneCount; ++i) {
        const FixedPoint* c = coefficients[i];
        const FixedPoint length = Vector3(c[0], c[1], c[2]).magnitude();
        const FixedPoint r = FixedPoint(1) / length;
        // The offset scales with the normal: (0, 0, 2 | 4) becomes (0, 0, 1 | 2), with point (0,
        // 0, -2).
        const FixedPoint d = c[3] * r;
        Plane& plane = m_Planes[i];
        plane.normal = Vector3(c[0] * r, c[1] * r, c[2] * r);
        // The foot of the origin on the plane: normal . point = -d.
        plane.point = plane.normal * -d;
    }
}

bool Frustum::ContainsPoint(const Vector3& p) const {
    for (const Plane& plane : m_Planes) {
        if (plane.Distance(p) < FixedPoint()) return false;
    }
    return true;
}

bool Frustum::ContainsSphere(const Vector3& centre, FixedPoint radius) const {
    for (const Plane& plane : m_Planes) {
        if (plane.Distance(centre) < -radius) return false;
    }
    return true;
}

bool Frustum::ContainsAxisAlignedBox(const Box& box) const {
    for (const Plane& plane : m_Planes) {
        bool passed = false;
        for (const Vector3& corner : box.corners) {
            // Strictly positive: a box that only touches a plane from outside fails, while a point
            // on it passes.
            if (plane.Distance(corner) > FixedPoint()) {
                passed = true;
                break;
            }
        }
        if (!passed) return false;
    }
    return true;
}

} // namespace mw
