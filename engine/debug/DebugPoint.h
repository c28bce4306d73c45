#ifndef MW_DEBUGPOINT_H
#define MW_DEBUGPOINT_H

#include <cstdint>

#include "engine/debug/DebugItem.h"
#include "engine/math/Vector3.h"

namespace mw {

// A square dot of the debug overlay.
struct DebugPoint : DebugItem {
    DebugPoint();

    Vector3 m_Position;
    Vector3 m_Color; // red, green, blue; 1.0 = full
    std::uint32_t m_Size; // pixels
};

} // namespace mw

#endif
