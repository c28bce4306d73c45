/*
 * Converts colours between red, green, blue and hue, saturation, value, once in floats and twice
 * in 16.16. The functions share no state and hand results back through their arguments. The 16.16
 * rgb_to_hsv needs two distinct vectors, because it writes hsv.z before it has finished reading
 * rgb. Greys get hue -1 from the float version but 0 from the 16.16 one.
 */
#include "framework/canvas/Color.h"

#include <algorithm>

namespace mwfw {

namespace color {

namespace {

using mw::FixedPoint;

const FixedPoint kOne = FixedPoint(1);
const std::int32_t kFullTurn = 360 << 16;

} // namespace

void rgb_to_hsv(float r, float g, float b, float* h, float* s, float* v) {
    float max = r > g ? r : g;
    if (b > max) max = b;
    float min = r < g ? r : g;
    if (b < min) min = b;
    *v = max;
    *s = 0;
    if (max == 0) {
        *h = -1;
        return;
    }
    const float delta = max - min;
    *s = delta / max;
    if (*s == 0) {
        *h = -1;
        return;
    }
    // The largest channel picks a 120 degree stretch centred on 0, 2 or 4 sixths of a turn. For
    // (1, 0, 0.5) the red branch gives -0.5, so -30 degrees, which the loop below turns into 330.
    if (r == max)
        *h = ((max - b) - (max - g)) / delta;
    else if (g == max)
        *h = ((max - r) - (max - b)) / delta + 2;
    else
        *h = ((max - g) - (max - r)) / delta + 4;
    *h *= 60;
    while (*h < 0) *h += 360;
    while (*h >= 360) *h -= 360;
}

void rgb_to_hsv(mw::Vector3& rgb, mw::Vector3& hsv) {
    const FixedPoint value = std::max({rgb.x, rgb.y, rgb.z});
    hsv.z = value;
    if (value == FixedPoint()) {
        hsv = mw::Vector3();
        return;
    }
    rgb.x /= value;
    rgb.y /= value;
    rgb.z /= value;
    const FixedPoint smallest = std::min({rgb.x, rgb.y, rgb.z});
    const FixedPoint saturation = std::max({rgb.x, rgb.y, rgb.z}) - smallest;
    hsv.y = saturation;
    if (saturation == FixedPoint()) {
        hsv.x = FixedPoint();
        return;
    }
    // Stretches the channels so that the smallest is 0 and the largest 1: (0.5, 0.25, 0.25) was
    // scaled to (1, 0.5, 0.5) and now becomes (1, 0, 0), hue 0.
    rgb.x = (rgb.x - smallest) / saturation;
    rgb.y = (rgb.y - smallest) / saturation;
    rgb.z = (rgb.z - smallest) / saturation;
    FixedPoint hue;
    if (rgb.x >= rgb.y && rgb.x >= rgb.z) {
        hue = FixedPoint(60) * (rgb.y - rgb.z);
        if (hue < FixedPoint()) hue += FixedPoint(360);
    } else if (rgb.y >= rgb.z) {
        hue = FixedPoint(60) * (rgb.z - rgb.x) + FixedPoint(120);
    } else {
        hue = FixedPoint(60) * (rgb.x - rgb.y) + FixedPoint(240);
    }
    hsv.x = hue;
}

void hsv_to_rgb(mw::Vector3& hsv, mw::Vector3& rgb) {
    const FixedPoint value = hsv.z;
    // Whole turns taken off at once: the same hue as adding or taking 360 one at a time.
    std::int32_t hue = hsv.x.Raw() % kFullTurn;
    // The remainder keeps the sign of the hue, so -30 stays -30 and needs one turn added to give
    // 330.
    if (hue < 0) hue += kFullTurn;
    hsv.x = FixedPoint::FromRaw(hue);
    const FixedPoint saturation = hsv.y;
    if (saturation == FixedPoint()) {
        rgb = mw::Vector3(value, value, value);
        return;
    }
    const FixedPoint h = hsv.x / FixedPoint(60);
    const int sector = h.ToInt();
    const FixedPoint f = h - FixedPoint(sector);
    const FixedPoint p = value * (kOne - saturation);
    const FixedPoint q = value * (kOne - f * saturation);
    const FixedPoint t = value * (kOne - (kOne - f) * saturation);
    // Hue 90 at full saturation and value has sector 1 and f 0.5, so q is 0.5 and the result (0.5,
    // 1, 0). The default takes hues from 300 up.
    switch (sector) {
    case 0: rgb = mw::Vector3(value, t, p); break;
    case 1: rgb = mw::Vector3(q, value, p); break;
    case 2: rgb = mw::Vector3(p, value, t); break;
    case 3: rgb = mw::Vector3(p, q, value); break;
    case 4: rgb = mw::Vector3(t, p, value); break;
    default: rgb = mw::Vector3(value, p, q); break;
    }
}

} // namespace color

} // namespace mwfw
