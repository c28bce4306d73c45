/*
 * Defines the marker that GetPoint returns and IsNil compares against.
 */
#include "engine/anim/PointSeries.h"

namespace mw {

const PointSeries::Point PointSeries::NIL = {-32768, -32768};

} // namespace mw
