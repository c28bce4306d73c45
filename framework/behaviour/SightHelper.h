#ifndef MWFW_SIGHTHELPER_H
#define MWFW_SIGHTHELPER_H

#include <cstdint>
#include <vector>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector3.h"
#include "engine/physics/collision/Ray.h"

namespace mw {
class AbstractHull;
class CollisionPool;
}

namespace mwfw {

class PlatformerCharacter;

// Whether a character can see another: by a ray between their particles through the
// pools that block sight (mode 1), or by a region in front of and behind the viewer
// (mode 0). Any other mode sees nothing.
class SightHelper : public mw::Ray {
public:
    enum eMode { eNone = -1, eRegion = 0, eRayCast = 1 };

    // Ray cast over the range.
    SightHelper(PlatformerCharacter* character, mw::FixedPoint range);
    // No mode until one is set; reaches and range 0.
    explicit SightHelper(PlatformerCharacter* character);
    ~SightHelper() override;

    bool CanSee();
    // False beyond the range; otherwise true when the ray meets no hull.
    bool RayCast();
    void InitRay();
    void DeInitRay();
    // The target within the reach in front of the viewer (or behind it) plus half the
    // viewer's width across, and within the front reach up and down.
    bool RegionDetect();
    // True when the segment meets no hull of the pools; the first hit goes to hit (when
    // asked). The ignored hull is carried for derived rays.
    bool InstantRayCheck(const mw::Vector3& from, const mw::Vector3& to, std::vector<mw::CollisionPool*>& pools,
                         mw::Vector3* hit, mw::AbstractHull* ignored);
    bool InstantRayCheck(const mw::Vector3& from, const mw::Vector3& to, mw::CollisionPool* pool, mw::Vector3* hit,
                         mw::AbstractHull* ignored);

    void SetTarget(PlatformerCharacter* target);
    PlatformerCharacter* GetTarget() const { return m_pTarget; }
    void SetMode(int mode) { m_Mode = mode; }
    int GetMode() const { return m_Mode; }
    void SetReaches(std::uint32_t front, std::uint32_t back) {
        m_FrontReach = front;
        m_BackReach = back;
    }
    mw::FixedPoint GetRange() const { return m_Range; }
    void SetRange(mw::FixedPoint range) { m_Range = range; }
    bool IsRaySetUp() const { return m_bRaySetUp; }
    PlatformerCharacter* GetViewer() const { return m_pViewer; }
    PlatformerCharacter* GetOwner() const { return m_pOwner; }

private:
    PlatformerCharacter* m_pOwner;
    PlatformerCharacter* m_pViewer;
    PlatformerCharacter* m_pTarget;
    int m_Mode;
    std::uint32_t m_FrontReach;
    std::uint32_t m_BackReach;
    mw::FixedPoint m_Range;
    bool m_bRaySetUp;
};

} // namespace mwfw

#endif
