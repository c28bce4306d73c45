/*
 * Answers whether the viewer sees its target, with CanSee choosing the test by mode. The ray test
 * sets up the inherited ray on first use and keeps it until SetTarget changes the target or
 * DeInitRay is called; the region test compares positions and facing only. InstantRayCheck stands
 * apart from both: it tests a given segment against given pools and does not use the target, the
 * mode or the range.
 */
#include "framework/behaviour/SightHelper.h"

#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "framework/level/PlatformerCharacter.h"

namespace mwfw {

namespace {

std::int64_t WholeAbs(mw::FixedPoint v) {
    const std::int64_t whole = v.ToInt();
    return whole < 0 ? -whole : whole;
}

} // namespace

SightHelper::SightHelper(PlatformerCharacter* character, mw::FixedPoint range)
    : m_pOwner(character),
      m_pViewer(character),
      m_pTarget(nullptr),
      m_Mode(eRayCast),
      m_FrontReach(0),
      m_BackReach(0),
      m_Range(range),
      m_bRaySetUp(false) {}

SightHelper::SightHelper(PlatformerCharacter* character)
    : m_pOwner(character),
      m_pViewer(character),
      m_pTarget(nullptr),
      m_Mode(eNone),
      m_FrontReach(0),
      m_BackReach(0),
      m_Range(),
      m_bRaySetUp(false) {}

SightHelper::~SightHelper() {}

void SightHelper::SetTarget(PlatformerCharacter* target) {
    // A ray set up for the old target must not serve the new one; the next RayCast sets it up
    // again.
    if (target != m_pTarget) DeInitRay();
    m_pTarget = target;
}

bool SightHelper::CanSee() {
    switch (m_Mode) {
    case eRegion: return RegionDetect();
    case eRayCast: return RayCast();
    default: return false;
    }
}

bool SightHelper::RayCast() {
    if (!m_pViewer || !m_pTarget) return false;
    const mw::Vector3 from = m_pViewer->GetParticle().m_CurrentPosition;
    const mw::Vector3 to = m_pTarget->GetParticle().m_CurrentPosition;
    if (from.separation(to) > m_Range) return false;
    if (!m_bRaySetUp) InitRay();
    mw::Vector3 hit;
    return !resolveIntersection(getOriginPosition(), getDestinationPosition(), m_Pools, nullptr, hit, false);
}

void SightHelper::InitRay() {
    if (!m_pViewer || !m_pTarget) return;
    Init(&m_pViewer->GetParticle(), &m_pTarget->GetParticle());
    m_bRaySetUp = true;
}

void SightHelper::DeInitRay() { m_bRaySetUp = false; }

bool SightHelper::RegionDetect() {
    if (!m_pViewer || !m_pTarget) return false;
    const mw::Vector3 viewer = m_pViewer->GetPosition();
    const mw::Vector3 target = m_pTarget->GetPosition();
    const bool right = target.x > viewer.x;
    // A target at exactly the same x is on neither side and so is measured with the back reach.
    const bool inFront = (right && m_pViewer->GetFacing() == Facing::eRight) ||
                         (!right && target.x < viewer.x && m_pViewer->GetFacing() == Facing::eLeft);
    const std::int64_t reach = inFront ? m_FrontReach : m_BackReach;
    if (reach == 0) return false;
    // With a front reach of 100 and a hull 30 wide, a target in front is seen up to 115 whole
    // units across. A reach of 0 has already ruled its side out, whatever the width.
    const std::int64_t halfWidth = WholeAbs(m_pViewer->GetCollisionHull()->GetWidth()) / 2;
    return WholeAbs(target.x - viewer.x) <= reach + halfWidth && WholeAbs(target.y - viewer.y) <= m_FrontReach;
}

bool SightHelper::InstantRayCheck(const mw::Vector3& from, const mw::Vector3& to,
                                  std::vector<mw::CollisionPool*>& pools, mw::Vector3* hit, mw::AbstractHull* ignored) {
    mw::Vector3 where;
    const bool blocked = resolveIntersection(from, to, pools, ignored, where, false);
    // The caller's hit is left untouched when the segment is clear.
    if (hit && blocked) *hit = where;
    return !blocked;
}

bool SightHelper::InstantRayCheck(const mw::Vector3& from, const mw::Vector3& to, mw::CollisionPool* pool,
                                  mw::Vector3* hit, mw::AbstractHull* ignored) {
    std::vector<mw::CollisionPool*> pools;
    // A null pool becomes an empty list, not a null entry.
    if (pool) pools.push_back(pool);
    return InstantRayCheck(from, to, pools, hit, ignored);
}

} // namespace mwfw
