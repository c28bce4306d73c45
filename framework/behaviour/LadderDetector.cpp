/*
 * Classifies a hull's contact with a ladder from collision callbacks. While enabled, its notifier
 * sits on the hull, and each contact with the ladder pool updates the ladder's extents and the
 * flags. The flags only build up between calls of ClearData, so the owner must clear before the
 * physics step and read after it.
 */
#include "framework/behaviour/LadderDetector.h"

#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/Particle.h"
#include "engine/physics/hulls/RectangleHull.h"

namespace mwfw {

namespace {

mw::FixedPoint Abs(mw::FixedPoint v) { return v < mw::FixedPoint() ? -v : v; }
mw::FixedPoint Middle(const mw::Interval& i) { return (i.x + i.y) / mw::FixedPoint(2); }

} // namespace

LadderDetector::LadderDetector()
    : m_pHull(nullptr),
      m_pLadderPool(nullptr),
      m_TopMargin(10),
      m_MountMargin(-5),
      m_HorizontalTolerance(15),
      m_LadderPosition(eMiddle),
      m_PreviousLadderPosition(eMiddle),
      m_bMounted(false),
      m_bFound(false),
      m_bAtEnd(true),
      m_bEnabled(false),
      m_bTouched(false),
      m_bMidLadderAllowed(false) {}

// Takes the notifier off the hull, which would otherwise keep a pointer into a destroyed object.
// While enabled, the hull must therefore outlive the detector.
LadderDetector::~LadderDetector() { SetEnabled(false); }

void LadderDetector::Initialise(mw::RectangleHull* hull, mw::CollisionPool* ladderPool) {
    // Detaches from the old hull before the pointer is replaced; afterwards the old hull could no
    // longer be reached.
    SetEnabled(false);
    m_pHull = hull;
    m_pLadderPool = ladderPool;
    m_Notifier = mw::CollisionNotifier(this, &mw::HullCallback<LadderDetector, &LadderDetector::OnLadderCollision>);
    SetEnabled(true);
}

void LadderDetector::SetEnabled(bool enabled) {
    if (enabled == m_bEnabled || !m_pHull) return;
    m_bEnabled = enabled;
    if (enabled) {
        m_pHull->AddNotifier(&m_Notifier);
    } else {
        m_pHull->RemoveNotifier(&m_Notifier);
    }
}

// The position and the ladder's extents are kept, so the centre getters still describe the last
// ladder touched.
void LadderDetector::ClearData() {
    m_bAtEnd = true;
    m_bFound = false;
    m_bTouched = false;
}

void LadderDetector::SetMounted(bool mounted) {
    m_bMounted = mounted;
    m_PreviousLadderPosition = m_LadderPosition;
}

void LadderDetector::Update(std::uint32_t) {}

mw::Vector3 LadderDetector::GetLadderCenter() const {
    return mw::Vector3(GetLadderHorizontalCenter(), GetLadderVerticalCenter(), mw::FixedPoint());
}

mw::FixedPoint LadderDetector::GetLadderHorizontalCenter() const { return Middle(m_LadderX); }

mw::FixedPoint LadderDetector::GetLadderVerticalCenter() const { return Middle(m_LadderY); }

void LadderDetector::OnLadderCollision(const mw::CollisionInfo& info) {
    if (!m_pHull || !m_pHull->m_pParticle || !info.m_pOther || info.m_pOtherPool != m_pLadderPool) return;
    m_LadderX = info.m_pOther->getProjection(mw::Vector2(mw::FixedPoint(1), mw::FixedPoint()));
    m_LadderY = info.m_pOther->getProjection(mw::Vector2(mw::FixedPoint(), mw::FixedPoint(1)));
    const mw::RectangleHull& hull = *m_pHull;
    // y grows downwards: the ladder's top is the smaller end of its y interval.
    if (!m_bMounted && Abs(Middle(m_LadderX) - hull.m_pParticle->m_CurrentPosition.x) < m_HorizontalTolerance) {
        const mw::FixedPoint bottom = hull.GetBottom();
        // With a ladder from y 100 to 200 and a margin of 10, a hull bottom up to 110 is the top
        // and one from 190 is the foot. Anything between counts only when mid-ladder mounting is
        // allowed. The top is tested first, so it wins on a very short ladder.
        if (bottom - m_TopMargin <= m_LadderY.x) {
            m_bFound = true;
            m_LadderPosition = eTop;
        } else if (bottom >= m_LadderY.y - m_TopMargin) {
            m_bFound = true;
            m_LadderPosition = eFoot;
        } else if (m_bMidLadderAllowed) {
            m_bFound = true;
            m_LadderPosition = eMiddle;
        }
    }
    if (m_bMounted && !m_bMidLadderAllowed) {
        // The margin is -5, so subtracting it adds 5: on a ladder from 100 to 200, the hull is off
        // the ends while its top is above 95 in value and its bottom below 205.
        if (hull.GetTop() - m_MountMargin > m_LadderY.x && hull.GetBottom() < m_LadderY.y - m_MountMargin) {
            m_bAtEnd = false;
        }
    }
    m_bTouched = true;
}

} // namespace mwfw
