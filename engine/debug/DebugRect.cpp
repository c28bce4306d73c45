/*
 * Starts an outline one pixel wide until its width is set.
 */
#include "engine/debug/DebugRect.h"

namespace mw {

DebugRect::DebugRect() : DebugItem(), m_Corner(), m_OppositeCorner(), m_Color(), m_Width(1) {}

} // namespace mw
