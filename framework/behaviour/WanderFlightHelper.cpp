/*
 * Steers a flying character by collecting reasons to turn and then acting on them. ProcessData
 * writes into m_Query the side to get away from and raises m_bTurnX or m_bTurnY; DerivedProcess
 * reverses the query into m_Direction for the flagged axes, and GetMoveVelocity scales that by a
 * speed. Later steps in ProcessData overwrite earlier ones, so their order is their priority, with
 * the bounds on top. y grows downwards, so a direction of -1 is up.
 */
#include "framework/behaviour/WanderFlightHelper.h"

#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "engine/physics/collision/CollisionPoolMap.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/PhysicsContext.h"
#include "framework/behaviour/SightHelper.h"
#include "framework/behaviour/SurfaceDetector.h"
#include "framework/level/PlatformerCharacter.h"

namespace mwfw {

namespace {

const std::uint32_t kPlatformPool = mw::HashConst("Platform");

void TimerThunk(void* data, std::uint32_t id) { static_cast<WanderFlightHelper*>(data)->OnTimerFire(id); }

bool CoinFlip() { return mw::GameHost::GetRandomU32(2) == 1; }

mw::Vector3 Offset(double x, double y) { return mw::Vector3(mw::FixedPoint(x), mw::FixedPoint(y), mw::FixedPoint()); }

} // namespace

WanderFlightHelper::WanderFlightHelper(PlatformerCharacter* character, SurfaceDetector* detector, SightHelper* sight)
    : BasicGroundMover(character, detector),
      m_Timer(mw::FixedPoint(3), false, &TimerThunk, this, 0, false),
      m_bTimerFired(false),
      m_bTurnX(false),
      m_bTurnY(false),
      m_bSkipChecks(false) {
    m_pSight = sight;
    if (sight) m_SightRange = sight->GetRange();
}

WanderFlightHelper::~WanderFlightHelper() {}

void WanderFlightHelper::SetSpeeds(const mw::Vector3& level, const mw::Vector3& up, const mw::Vector3& down) {
    m_LevelSpeed = level;
    m_UpSpeed = up;
    m_DownSpeed = down;
}

void WanderFlightHelper::Update(std::uint32_t ms) {
    if (!m_bEnabled) return;
    m_Timer.Update(ms);
    BasicGroundMover::Update(ms);
}

// Only a flag is raised; ProcessData makes the change, where the ground probe, the checks and the
// bounds can still overrule it.
void WanderFlightHelper::OnTimerFire(std::uint32_t) { m_bTimerFired = true; }

void WanderFlightHelper::ClearQueryData() {
    m_bTurnX = false;
    m_bTurnY = false;
    BasicGroundMover::ClearQueryData();
}

void WanderFlightHelper::RestartTimer(mw::FixedPoint period) {
    m_Timer.m_Period = period;
    m_Timer.m_Remaining = period;
    m_Timer.m_bActive = true;
}

// Alternates between level flight and a change of height. After level flight a coin picks up or
// down for a period of 3; after a climb or descent the query is 0, which DerivedProcess turns into
// level flight, for a period of 5.
void WanderFlightHelper::RandomVerticalChange() {
    mw::FixedPoint period;
    if (m_PreviousVerticalMove == mw::FixedPoint()) {
        m_Query.y = CoinFlip() ? mw::FixedPoint(1) : mw::FixedPoint(-1);
        period = mw::FixedPoint(3);
    } else {
        m_Query.y = mw::FixedPoint();
        period = mw::FixedPoint(5);
    }
    m_bTurnY = true;
    RestartTimer(period);
}

void WanderFlightHelper::ProcessData() {
    if (!m_pCharacter) return;
    const mw::PhysicsContext* physics = m_pCharacter->GetContextPool().m_pPhysicsContext;
    mw::CollisionPool* pool =
        (physics && physics->m_pCollisionPoolMap) ? physics->m_pCollisionPoolMap->GetPool(kPlatformPool) : nullptr;
    const mw::Vector3 at = m_pCharacter->GetPosition();
    if (m_bTimerFired) {
        m_bTimerFired = false;
        RandomVerticalChange();
    }
    // A platform within 40 below: the query of 1 becomes a direction of -1, upwards.
    if (m_pSight && !m_pSight->InstantRayCheck(at, at + Offset(0, 40), pool, nullptr, nullptr)) {
        m_Query.y = mw::FixedPoint(1);
        m_bTurnY = true;
    }
    if (m_pCharacter->GetMoveDirection().x == mw::FixedPoint()) {
        m_Query.x = CoinFlip() ? mw::FixedPoint(-1) : mw::FixedPoint(1);
        m_bTurnX = true;
    }
    if (!m_bSkipChecks) {
        SightCheck(at, pool);
        CollisionCheck();
    }
    // Left of the bounds the query is -1, so the direction becomes 1, back inside. A position
    // exactly on an edge still counts as inside.
    if (at.x < m_Bounds.left) {
        m_Query.x = mw::FixedPoint(-1);
        m_bTurnX = true;
    } else if (at.x > m_Bounds.right) {
        m_Query.x = mw::FixedPoint(1);
        m_bTurnX = true;
    }
    if (at.y < m_Bounds.top) {
        m_Query.y = mw::FixedPoint(-1);
        m_bTurnY = true;
    } else if (at.y > m_Bounds.bottom) {
        m_Query.y = mw::FixedPoint(1);
        m_bTurnY = true;
    }
    // A vertical turn, whatever caused it, starts the current period again, so the next timed
    // change is a full period away.
    if (m_bTurnY) RestartTimer(m_Timer.m_Period);
    // Tells RandomVerticalChange, at the next firing, level flight from climbing or sinking.
    m_PreviousVerticalMove = m_pCharacter->GetMoveDirection().y;
}

void WanderFlightHelper::SightCheck(const mw::Vector3& at, mw::CollisionPool* pool) {
    if (!m_pSight) return;
    const double r = m_SightRange.ToDouble();
    // InstantRayCheck is true for a clear line, so each of these four means blocked.
    const bool left = !m_pSight->InstantRayCheck(at, at + Offset(-r, 0), pool, nullptr, nullptr);
    const bool right = !m_pSight->InstantRayCheck(at, at + Offset(r, 0), pool, nullptr, nullptr);
    const bool up = !m_pSight->InstantRayCheck(at, at + Offset(0, -r), pool, nullptr, nullptr);
    const bool down = !m_pSight->InstantRayCheck(at, at + Offset(0, r), pool, nullptr, nullptr);
    if (left && !right) {
        m_Query.x = mw::FixedPoint(-1);
        m_bTurnX = true;
    } else if (left && right) {
        // Blocked on both sides: no flag is raised, so the direction stays, unless an earlier step
        // asked for a turn, which this 0 makes a stop on this axis.
        m_Query.x = mw::FixedPoint();
    } else if (!left && right) {
        m_Query.x = mw::FixedPoint(1);
        m_bTurnX = true;
    }
    if (up && !down) {
        m_Query.y = mw::FixedPoint(-1);
        m_bTurnY = true;
    } else if (up && down) {
        m_Query.y = mw::FixedPoint();
    } else if (!up && down) {
        m_Query.y = mw::FixedPoint(1);
        m_bTurnY = true;
    }
}

// The query takes the sign of the hit normal, and reversing it moves the character away: a normal
// with y above 0 sends it up. If both signs were hit on one axis, the later test wins: down for y,
// left for x.
void WanderFlightHelper::CollisionCheck() {
    const SurfaceDetector* d = m_pSurfaceDetector;
    if (!d || !d->GetBodyHull()) return;
    if (d->m_bHitNormalYPositive) {
        m_Query.y = mw::FixedPoint(1);
        m_bTurnY = true;
    }
    if (d->m_bHitNormalYNegative) {
        m_Query.y = mw::FixedPoint(-1);
        m_bTurnY = true;
    }
    if (d->m_bHitNormalXNegative) {
        m_Query.x = mw::FixedPoint(-1);
        m_bTurnX = true;
    }
    if (d->m_bHitNormalXPositive) {
        m_Query.x = mw::FixedPoint(1);
        m_bTurnX = true;
    }
}

void WanderFlightHelper::DerivedProcess() {
    if (m_bTurnX) m_Direction.x = -m_Query.x;
    if (m_bTurnY) m_Direction.y = -m_Query.y;
}

mw::Vector3 WanderFlightHelper::GetMoveVelocity() const {
    const mw::Vector3& d = m_Direction;
    if (d.y != mw::FixedPoint()) {
        // A direction of (1, -1, 0) with an up speed of (2, 3, 0) gives (2, -3, 0).
        const mw::Vector3& s = d.y < mw::FixedPoint() ? m_UpSpeed : m_DownSpeed;
        return mw::Vector3(d.x * s.x, d.y * s.y, d.z * s.z);
    }
    mw::FixedPoint y;
    if (m_pCharacter && !m_pCharacter->IsGravityOff()) {
        const mw::FixedPoint gravity = m_pCharacter->GetGravity().y;
        // Gravity of 10, a level speed of (4, 1, 0) and a direction of (-1, 0, 0) give (-4, -1,
        // 0). Without gravity y stays 0.
        if (gravity < mw::FixedPoint()) y = m_LevelSpeed.y;
        if (gravity > mw::FixedPoint()) y = -m_LevelSpeed.y;
    }
    return mw::Vector3(m_LevelSpeed.x * d.x, y, m_LevelSpeed.z * d.z);
}

} // namespace mwfw
