/*
 * Starts an item active, in screen pixels, for one Draw.
 */
#include "engine/debug/DebugItem.h"

namespace mw {

DebugItem::DebugItem() : m_Active(1), m_bPersistent(0), m_pCamera(nullptr), m_pCamera3D(nullptr) {}

} // namespace mw
