#ifndef MW_DEBUGSTRING_H
#define MW_DEBUGSTRING_H

#include <string>

#include "engine/debug/DebugItem.h"
#include "engine/math/Vector3.h"

namespace mw {

// A line of text of the debug overlay: stacked down the left edge of the screen, or
// placed at a position in a 2D world.
struct DebugString : DebugItem {
    DebugString();

    std::string m_Text;
    Vector3 m_Position; // world strings only; z is 0
    Vector3 m_Color;
};

} // namespace mw

#endif
