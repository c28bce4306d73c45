#ifndef MWFW_TARGETDETECTOR_H
#define MWFW_TARGETDETECTOR_H

#include <vector>

#include "engine/core/RTTIBase.h"
#include "engine/math/FixedPoint.h"

namespace mwfw {

class PlatformerCharacter;
class SightHelper;

// Finds the nearest platformer character of the given classes among the enabled agents
// of its owner's arena: within a range, or that its sight object can see, and with
// level-or-below set only those not higher than the owner. A fixed target overrides it.
class TargetDetector {
public:
    TargetDetector(PlatformerCharacter& owner, mw::FixedPoint range, bool levelOrBelow);
    // Range -1.0: the sight object decides.
    TargetDetector(PlatformerCharacter& owner, SightHelper* sight, bool levelOrBelow);

    void AddTargetClass(const mw::TypeInfo& type) { m_TargetClasses.push_back(&type); }
    void SetFixedTarget(PlatformerCharacter* target) { m_pFixedTarget = target; }
    void EnableTargetFixed(bool fixed) { m_bTargetFixed = fixed; }
    PlatformerCharacter* GetTarget();
    PlatformerCharacter* GetClosestTarget();

private:
    bool IsTargetClass(const mw::TypeInfo& type) const;

    std::vector<const mw::TypeInfo*> m_TargetClasses;
    PlatformerCharacter& m_Owner;
    PlatformerCharacter* m_pFixedTarget;
    bool m_bTargetFixed;
    SightHelper* m_pSight;
    mw::FixedPoint m_Range;
    bool m_bLevelOrBelow;
};

} // namespace mwfw

#endif
