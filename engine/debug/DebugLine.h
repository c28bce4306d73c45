#ifndef MW_DEBUGLINE_H
#define MW_DEBUGLINE_H

#include <cstdint>

#include "engine/debug/DebugItem.h"
#include "engine/math/Vector3.h"

namespace mw {

// A line segment of the debug overlay.
struct DebugLine : DebugItem {
    DebugLine();

    Vector3 m_From;
    Vector3 m_To;
    Vector3 m_Color;
    std::uint32_t m_Width; // pixels
};

} // namespace mw

#endif
