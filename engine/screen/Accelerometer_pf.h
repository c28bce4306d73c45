#ifndef MW_ACCELEROMETER_PF_H
#define MW_ACCELEROMETER_PF_H

#include "engine/math/FixedPoint.h"

namespace mw {

// Device half of the accelerometer. This device has none: no samples arrive and the
// update interval is always 0.
class Accelerometer_pf {
public:
    bool HasAccelerometer() const;
    void SetUpdateInterval(FixedPoint interval);
    FixedPoint GetUpdateInterval() const;
};

} // namespace mw

#endif
