/*
 * Answers the world scene's cheat question by asking a CSystem made for that one call.
 */
#include "framework/world/WorldScene_pf.h"

#include "platform/title/CSystem.h"

namespace mwfw {

bool WorldScene_pf::AreCheatsEnabled() {
    Wyx::CSystem system;
    return system.AreCheatsEnabled();
}

} // namespace mwfw
