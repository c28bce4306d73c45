/*
 * Defines the all -32768 marker that GetRect returns past the series.
 */
#include "engine/anim/RectSeries.h"

namespace mw {

const RectSeries::Rect RectSeries::NIL = {-32768, -32768, -32768, -32768};

} // namespace mw
