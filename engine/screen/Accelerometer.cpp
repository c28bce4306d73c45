/*
 * Keeps the last tilt sample and turns it into orientation events, fired only when the implied
 * orientation differs from the one last announced.
 */
#include "engine/screen/Accelerometer.h"

namespace mw {

const std::uint32_t Accelerometer::kOrientationEvent;

Accelerometer::Accelerometer() : m_Orientation(0) { m_LastSample.z = FixedPoint(-1); }

Accelerometer::~Accelerometer() {}

void Accelerometer::Announce(std::uint32_t orientation) {
    // Fired before m_Orientation changes, so GetOrientation still gives the previous value during
    // this call.
    FireEvent(this, EventData(kOrientationEvent, orientation));
    m_Orientation = orientation;
}

void Accelerometer::UpdateAccelerometerState(const AccelerometerState& sample) {
    m_LastSample = sample;
    const FixedPoint half = FP_RAW(0x8000);
    // Each test sees the orientation the one before it left: from 3, a sample with y = -0.75 and x
    // = 0.75 announces 0, then 2.
    if (sample.y < -half && m_Orientation != 0) Announce(0);
    if (sample.y > half && m_Orientation != 3) Announce(3);
    if (sample.x < -half && m_Orientation != 1) Announce(1);
    if (sample.x > half && m_Orientation != 2) Announce(2);
}

void Accelerometer::FireAccelerometerEvent(const AccelerometerState& sample) {
    UpdateAccelerometerState(sample);
    EventData data(sample.m_Type, static_cast<std::uint32_t>(sample.x.Raw()));
    data.reserved = sample.m_Second;
    FireEvent(this, data);
}

} // namespace mw

