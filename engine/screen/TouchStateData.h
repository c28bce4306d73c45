#ifndef MW_TOUCHSTATEDATA_H
#define MW_TOUCHSTATEDATA_H

#include <cstdint>

#include "engine/math/FixedPoint.h"

namespace mw {

// One touch sample as the input service hands it to the screen.
struct TouchStateData {
    std::uint32_t m_Word0;   // the device record's last two words, carried unread
    std::uint32_t m_Word1;
    FixedPoint x;            // -1.0 at the left edge, +1.0 at the right
    FixedPoint y;            // -1.0 at the bottom edge, +1.0 at the top (y up)
    std::int16_t m_PixelX;   // the device pixel
    std::int16_t m_PixelY;
    std::int32_t m_Id;
    std::uint16_t m_TapCount; // 1, or 2 for a double tap
    FixedPoint m_Value;
    bool m_bDown;
    // A release the device's wake made: the touch was never lifted.
    bool m_bCancelled;

    TouchStateData()
        : m_Word0(0), m_Word1(0), x(), y(), m_PixelX(0), m_PixelY(0), m_Id(0), m_TapCount(0), m_Value(),
          m_bDown(false), m_bCancelled(false) {}
};

} // namespace mw

#endif
