/*
 * Starts a string with empty text until the text is set.
 */
#include "engine/debug/DebugString.h"

namespace mw {

DebugString::DebugString() : DebugItem(), m_Text(), m_Position(), m_Color() {}

} // namespace mw
