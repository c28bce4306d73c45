#ifndef MWFW_COLOR_H
#define MWFW_COLOR_H

#include "engine/math/Vector3.h"

namespace mwfw {

// Conversions between red, green, blue and hue (degrees), saturation, value.
namespace color {

// Floats from 0 to 1; the hue in degrees in [0, 360), -1 for greys (saturation 0).
void rgb_to_hsv(float r, float g, float b, float* h, float* s, float* v);

// 16.16. The rgb vector is the working storage: it does not keep the colour given.
void rgb_to_hsv(mw::Vector3& rgb, mw::Vector3& hsv);

// 16.16. The hue in hsv.x is brought into [0, 360) in place.
void hsv_to_rgb(mw::Vector3& hsv, mw::Vector3& rgb);

} // namespace color

} // namespace mwfw

#endif
