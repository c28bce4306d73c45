/*
 * Starts a point at one pixel until its size is set.
 */
#include "engine/debug/DebugPoint.h"

namespace mw {

DebugPoint::DebugPoint() : DebugItem(), m_Position(), m_Color(), m_Size(1) {}

} // namespace mw
