#ifndef MWFW_SURFACEDETECTOR_H
#define MWFW_SURFACEDETECTOR_H

#include <cstdint>

#include "engine/physics/collision/CollisionInfo.h"

namespace mw {
class RectangleHull;
struct CollisionInfo;
}

namespace mwfw {

// Records from which sides a character's body hull was hit during a step, and whether an
// edge feeler (a small hull ahead of its feet) still finds ground. Cleared before every
// physics step by its owner.
class SurfaceDetector {
public:
    SurfaceDetector();
    SurfaceDetector(mw::RectangleHull* body, mw::RectangleHull* edge);
    ~SurfaceDetector();
    SurfaceDetector(const SurfaceDetector&) = delete;
    SurfaceDetector& operator=(const SurfaceDetector&) = delete;

    // Listens to the hulls given (either may be null), instead of any listened to before.
    void Initialize(mw::RectangleHull* body, mw::RectangleHull* edge);
    // Every flag false, except edge free.
    void ClearData();
    void OnCollision(const mw::CollisionInfo& info);
    void OnEdgeCollision(const mw::CollisionInfo& info);
    // Which side the feeler is on, from the two hulls' particles.
    void Update(std::uint32_t ms);

    mw::RectangleHull* GetBodyHull() const { return m_pBody; }
    mw::RectangleHull* GetEdgeHull() const { return m_pEdge; }

    bool m_bHitNormalYNegative;
    bool m_bHitNormalYPositive;
    bool m_bHitNormalXNegative;
    bool m_bHitNormalXPositive;
    bool m_bEdgeFree;
    bool m_bFeelerLeft;
    bool m_bFeelerRight;

private:
    void Release();

    mw::RectangleHull* m_pBody;
    mw::RectangleHull* m_pEdge;
    mw::CollisionNotifier m_BodyNotifier;
    mw::CollisionNotifier m_EdgeNotifier;
};

} // namespace mwfw

#endif
