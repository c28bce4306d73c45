#ifndef MW_DEBUGRECT_H
#define MW_DEBUGRECT_H

#include <cstdint>

#include "engine/debug/DebugItem.h"
#include "engine/math/Vector3.h"

namespace mw {

// A rectangle outline of the debug overlay, drawn flat at its first corner's depth.
struct DebugRect : DebugItem {
    DebugRect();

    Vector3 m_Corner;
    Vector3 m_OppositeCorner;
    Vector3 m_Color;
    std::uint32_t m_Width; // outline width in pixels
};

} // namespace mw

#endif
