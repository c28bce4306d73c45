/*
 * Turns a walker round at walls and ledges. ProcessData reads the surface detector and puts the
 * side of the obstacle into m_Query, then DerivedProcess sets the opposite direction; without a
 * turn the direction is left as it was.
 */
#include "framework/behaviour/WanderMoveHelper.h"

#include "framework/behaviour/SurfaceDetector.h"

namespace mwfw {

WanderMoveHelper::WanderMoveHelper(PlatformerCharacter* character, SurfaceDetector* detector)
    : BasicGroundMover(character, detector), m_bTurn(false), m_bIgnoreLedges(false) {}

WanderMoveHelper::~WanderMoveHelper() {}

void WanderMoveHelper::ClearQueryData() {
    m_bTurn = false;
    BasicGroundMover::ClearQueryData();
}

void WanderMoveHelper::ProcessData() {
    const SurfaceDetector* d = m_pSurfaceDetector;
    if (!d || !d->GetBodyHull()) return;
    // Only a character standing on something turns.
    if (d->m_bHitNormalYPositive) {
        if (d->m_bHitNormalXNegative) {
            m_Query.x = mw::FixedPoint(-1);
            m_bTurn = true;
        }
        if (d->m_bHitNormalXPositive) {
            m_Query.x = mw::FixedPoint(1);
            m_bTurn = true;
        }
    }
    // Tested after the walls, so the ledge side replaces theirs. A feeler on the right gives a
    // query of 1 and so a direction of -1.
    if (d->GetEdgeHull() && !m_bIgnoreLedges && d->m_bEdgeFree && d->m_bHitNormalYPositive) {
        m_bTurn = true;
        if (d->m_bFeelerLeft) m_Query.x = mw::FixedPoint(-1);
        if (d->m_bFeelerRight) m_Query.x = mw::FixedPoint(1);
    }
}

void WanderMoveHelper::DerivedProcess() {
    if (m_bTurn) m_Direction.x = -m_Query.x;
}

} // namespace mwfw
