/*
 * Asks a platform system object, made for each call, whether cheats are enabled.
 */
#include "engine/physics/PhysicsEngine_pf.h"

#include "platform/title/CSystem.h"

namespace mw {

bool PhysicsEngine_pf::AreCheatsEnabled() {
    Wyx::CSystem system;
    return system.AreCheatsEnabled();
}

} // namespace mw
