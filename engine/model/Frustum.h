#ifndef MW_FRUSTUM_H
#define MW_FRUSTUM_H

#include "engine/math/FixedPoint.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector3.h"
#include "engine/model/Box.h"

namespace mw {

// Six planes whose normals point inwards, and the containment tests the renderer culls
// with. A position p is measured against a plane as s = dot(p - point, normal); s >= 0 is
// the inner side. Every test walks the planes in order and stops at the first that
// rejects.
class Frustum {
public:
    enum ePlane { eTop = 0, eBottom = 1, eLeft = 2, eRight = 3, eNear = 4, eFar = 5, ePlaneCount = 6 };

    struct Plane {
        Vector3 normal; // unit length, into the frustum
        Vector3 point;  // on the plane

        FixedPoint Distance(const Vector3& p) const { return (p - point).dot(normal); }
    };

    // The planes of a clip matrix (projection times view) given ROW by row, that is the
    // transpose of the matrix GL is handed: each plane is the fourth row plus or minus
    // one of the others, normalised. The point kept on a plane is the one nearest the origin.
    void Set(const Matrix4& m);

    // A point on a plane is inside.
    bool ContainsPoint(const Vector3& p) const;
    // Out only when the centre lies further than radius behind some plane.
    bool ContainsSphere(const Vector3& centre, FixedPoint radius) const;
    // A plane is passed when some corner lies strictly inside it; corners exactly on a
    // plane do not count.
    bool ContainsAxisAlignedBox(const Box& box) const;

    Plane m_Planes[ePlaneCount];
};

} // namespace mw

#endif
