/*
 * Asks a newly made system object for the flag each call.
 */
#include "engine/core/Cheats_pf.h"

#include "platform/title/CSystem.h"

namespace mw {

bool Cheats_pf::AreEnabled() {
    Wyx::CSystem system;
    return system.AreCheatsEnabled();
}

} // namespace mw
