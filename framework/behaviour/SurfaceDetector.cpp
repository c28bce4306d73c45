/*
 * Gathers what two hulls hit during a physics step into flags that movement code reads afterwards.
 * Initialize hooks a notifier to each hull, and hits add up in the flags until ClearData. Update
 * sets the feeler side, which ClearData also wipes, so it has to run after the clearing and before
 * the flags are read.
 */
#include "framework/behaviour/SurfaceDetector.h"

#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/Particle.h"
#include "engine/physics/hulls/RectangleHull.h"

namespace mwfw {

SurfaceDetector::SurfaceDetector()
    : m_bHitNormalYNegative(false),
      m_bHitNormalYPositive(false),
      m_bHitNormalXNegative(false),
      m_bHitNormalXPositive(false),
      m_bEdgeFree(true),
      m_bFeelerLeft(false),
      m_bFeelerRight(false),
      m_pBody(nullptr),
      m_pEdge(nullptr),
      m_BodyNotifier(this, &mw::HullCallback<SurfaceDetector, &SurfaceDetector::OnCollision>),
      m_EdgeNotifier(this, &mw::HullCallback<SurfaceDetector, &SurfaceDetector::OnEdgeCollision>) {}

// The default constructor runs first and nulls the hull pointers, which Release, called by
// Initialize, tests.
SurfaceDetector::SurfaceDetector(mw::RectangleHull* body, mw::RectangleHull* edge) : SurfaceDetector() {
    Initialize(body, edge);
}

SurfaceDetector::~SurfaceDetector() { Release(); }

// The hulls were given pointers to this object's notifiers, so these come off before the object
// goes or changes hulls. A hull still attached must be alive at this point.
void SurfaceDetector::Release() {
    if (m_pBody) m_pBody->RemoveNotifier(&m_BodyNotifier);
    if (m_pEdge) m_pEdge->RemoveNotifier(&m_EdgeNotifier);
    m_pBody = nullptr;
    m_pEdge = nullptr;
}

void SurfaceDetector::Initialize(mw::RectangleHull* body, mw::RectangleHull* edge) {
    Release();
    m_pBody = body;
    m_pEdge = edge;
    if (m_pBody) m_pBody->AddNotifier(&m_BodyNotifier);
    if (m_pEdge) m_pEdge->AddNotifier(&m_EdgeNotifier);
}

void SurfaceDetector::ClearData() {
    m_bHitNormalYNegative = false;
    m_bHitNormalYPositive = false;
    m_bHitNormalXNegative = false;
    m_bHitNormalXPositive = false;
    m_bEdgeFree = true;
    m_bFeelerLeft = false;
    m_bFeelerRight = false;
}

// A slanted normal sets one flag per axis; a zero component sets none.
void SurfaceDetector::OnCollision(const mw::CollisionInfo& info) {
    const mw::FixedPoint zero;
    if (info.m_Normal.y < zero) m_bHitNormalYNegative = true;
    if (info.m_Normal.y > zero) m_bHitNormalYPositive = true;
    if (info.m_Normal.x < zero) m_bHitNormalXNegative = true;
    if (info.m_Normal.x > zero) m_bHitNormalXPositive = true;
}

void SurfaceDetector::OnEdgeCollision(const mw::CollisionInfo&) { m_bEdgeFree = false; }

void SurfaceDetector::Update(std::uint32_t) {
    if (!m_pBody || !m_pEdge || !m_pBody->m_pParticle || !m_pEdge->m_pParticle) return;
    // With the body at 100, an edge hull at 110 gives -10, right; at 90 it gives 10, left; at 100
    // it gives 0, right.
    m_bFeelerRight =
        m_pBody->m_pParticle->m_CurrentPosition.x - m_pEdge->m_pParticle->m_CurrentPosition.x < mw::FixedPoint(1);
    m_bFeelerLeft = !m_bFeelerRight;
}

} // namespace mwfw
