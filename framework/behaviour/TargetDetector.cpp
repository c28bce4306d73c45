/*
 * Picks the character its owner should go for: the fixed one if that is switched on, otherwise the
 * nearest that passes the filters in GetClosestTarget. No result is kept, so each search walks the
 * arena's agents again. With a sight object the search borrows it, pointing it at one candidate
 * after another and then restoring its former target.
 */
#include "framework/behaviour/TargetDetector.h"

#include "framework/behaviour/SightHelper.h"
#include "framework/level/Arena.h"
#include "framework/level/PlatformerCharacter.h"

namespace mwfw {

TargetDetector::TargetDetector(PlatformerCharacter& owner, mw::FixedPoint range, bool levelOrBelow)
    : m_Owner(owner), m_pFixedTarget(nullptr), m_bTargetFixed(false), m_pSight(nullptr), m_Range(range),
      m_bLevelOrBelow(levelOrBelow) {}

TargetDetector::TargetDetector(PlatformerCharacter& owner, SightHelper* sight, bool levelOrBelow)
    : m_Owner(owner), m_pFixedTarget(nullptr), m_bTargetFixed(false), m_pSight(sight), m_Range(-1),
      m_bLevelOrBelow(levelOrBelow) {}

bool TargetDetector::IsTargetClass(const mw::TypeInfo& type) const {
    // With no class added nothing matches, so the search finds no one.
    for (const mw::TypeInfo* wanted : m_TargetClasses) {
        if (type.IsA(*wanted)) return true;
    }
    return false;
}

// A fixed target of null gives null; there is no fall back to the search.
PlatformerCharacter* TargetDetector::GetTarget() { return m_bTargetFixed ? m_pFixedTarget : GetClosestTarget(); }

PlatformerCharacter* TargetDetector::GetClosestTarget() {
    Arena* arena = mw::TypeCast<Arena>(m_Owner.GetParent());
    if (!arena) return nullptr;
    if (!m_pSight && m_Range < mw::FixedPoint()) return nullptr;
    const mw::Vector3 at = m_Owner.GetPosition();
    PlatformerCharacter* previous = m_pSight ? m_pSight->GetTarget() : nullptr;
    PlatformerCharacter* best = nullptr;
    mw::FixedPoint bestDistance;
    for (mw::Agent* agent : arena->GetAgents()) {
        PlatformerCharacter* candidate = mw::TypeCast<PlatformerCharacter>(agent);
        if (!candidate || candidate == &m_Owner || !candidate->IsEnabled()) continue;
        if (!IsTargetClass(*candidate->GetTypeInfo()) || candidate->GetHealth() < 1) continue;
        const mw::Vector3 where = candidate->GetPosition();
        // y grows downwards, so a smaller y is higher.
        if (m_bLevelOrBelow && where.y < at.y) continue;
        const mw::FixedPoint distance = at.separation(where);
        if (m_pSight) {
            // This limit holds in region mode too, where CanSee itself ignores the range.
            if (distance > m_pSight->GetRange()) continue;
            m_pSight->SetTarget(candidate);
            m_pSight->InitRay();
            if (!m_pSight->CanSee()) continue;
        } else if (distance > m_Range) {
            continue;
        }
        // The strict comparison keeps the earlier agent when two are equally far.
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    // Putting back a different target also drops the ray set up for the last candidate.
    if (m_pSight) m_pSight->SetTarget(previous);
    return best;
}

} // namespace mwfw
