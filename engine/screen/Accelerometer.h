#ifndef MW_ACCELEROMETER_H
#define MW_ACCELEROMETER_H

#include <cstdint>

#include "engine/core/EventSource.h"
#include "engine/screen/Accelerometer_pf.h"
#include "engine/math/FixedPoint.h"

namespace mw {

// One tilt sample. The first two words are laid out like those of EventData.
struct AccelerometerState {
    std::uint32_t m_Type;
    std::uint32_t m_Second;
    FixedPoint x;
    FixedPoint y;
    FixedPoint z;
    std::uint32_t m_Unused;

    AccelerometerState() : m_Type(0), m_Second(0), x(), y(), z(), m_Unused(0) {}
};

// Turns tilt samples into orientation events (type 1, the orientation as value) for its
// listeners when a tilt component passes half its range. The screen listens while
// automatic orientation is on.
class Accelerometer : public Accelerometer_pf, public EventSource<Accelerometer> {
public:
    static const std::uint32_t kOrientationEvent = 1;

    Accelerometer();
    virtual ~Accelerometer();

    // Stores the sample and announces the orientations it implies, in the order
    // y < -0.5 (0), y > 0.5 (3), x < -0.5 (1), x > 0.5 (2); the last one announced stands.
    void UpdateAccelerometerState(const AccelerometerState& sample);
    // UpdateAccelerometerState, then hands the sample itself to every listener (its
    // first two words as type and second word, its x as value).
    void FireAccelerometerEvent(const AccelerometerState& sample);

    const AccelerometerState& GetLastSample() const { return m_LastSample; }
    std::uint32_t GetOrientation() const { return m_Orientation; }

private:
    void Announce(std::uint32_t orientation);

    AccelerometerState m_LastSample;
    std::uint32_t m_Orientation;
};

} // namespace mw

#endif
