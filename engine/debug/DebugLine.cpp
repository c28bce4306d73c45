/*
 * Starts a line one pixel wide, with the DebugItem defaults.
 */
#include "engine/debug/DebugLine.h"

namespace mw {

DebugLine::DebugLine() : DebugItem(), m_From(), m_To(), m_Color(), m_Width(1) {}

} // namespace mw
