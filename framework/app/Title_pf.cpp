/*
 * Asks the platform's system object whether cheats are enabled, afresh on each call.
 */
#include "framework/app/Title_pf.h"

#include "platform/title/CSystem.h"

namespace mwfw {

bool Title_pf::AreCheatsEnabled() {
    Wyx::CSystem system;
    return system.AreCheatsEnabled();
}

} // namespace mwfw
