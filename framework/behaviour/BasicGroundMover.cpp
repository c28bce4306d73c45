/*
 * Provides the fixed update sequence of a ground mover and small vector helpers for its
 * subclasses. Update clears the query, lets ProcessData fill it and leaves the decision to
 * DerivedProcess.
 */
#include "framework/behaviour/BasicGroundMover.h"

namespace mwfw {

namespace {

mw::FixedPoint Sign(mw::FixedPoint v) {
    if (v > mw::FixedPoint()) return mw::FixedPoint(1);
    if (v < mw::FixedPoint()) return mw::FixedPoint(-1);
    return mw::FixedPoint();
}

} // namespace

BasicGroundMover::BasicGroundMover(PlatformerCharacter* character, SurfaceDetector* detector)
    : m_bEnabled(true), m_pCharacter(character), m_pSurfaceDetector(detector), m_pSight(nullptr) {}

BasicGroundMover::~BasicGroundMover() {}

void BasicGroundMover::SetEnabled(bool enabled) { m_bEnabled = enabled; }

void BasicGroundMover::Update(std::uint32_t) {
    // While disabled, the query and the direction keep their last values; nothing resets them
    // here.
    if (!m_bEnabled) return;
    // Cleared first, so DerivedProcess never decides on findings left from an earlier update.
    ClearQueryData();
    ProcessData();
    DerivedProcess();
}

void BasicGroundMover::ProcessData() {}

void BasicGroundMover::ClearQueryData() { m_Query = mw::Vector3(); }

mw::Vector3 BasicGroundMover::ClampToDirValues(const mw::Vector3& v) {
    // For example, (-2.5, 0, 7) becomes (-1, 0, 1).
    return mw::Vector3(Sign(v.x), Sign(v.y), Sign(v.z));
}

bool BasicGroundMover::TolerablyEqual(const mw::Vector3& a, const mw::Vector3& b, mw::FixedPoint tolerance) {
    return a.separation(b) <= tolerance;
}

void BasicGroundMover::SetupSightDetecting(SightHelper* sight, mw::FixedPoint range) {
    m_pSight = sight;
    m_SightRange = range;
}

} // namespace mwfw
