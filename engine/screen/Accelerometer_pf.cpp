/*
 * Stubs for a device without the sensor; an interval that is set is dropped.
 */
#include "engine/screen/Accelerometer_pf.h"

namespace mw {

bool Accelerometer_pf::HasAccelerometer() const { return false; }

void Accelerometer_pf::SetUpdateInterval(FixedPoint) {}

FixedPoint Accelerometer_pf::GetUpdateInterval() const { return FixedPoint(); }

} // namespace mw
