/*
 * Answers each cheat question by asking a temporary system object.
 */
#include "framework/level/ScrollerScene_pf.h"

#include "platform/title/CSystem.h"

namespace mwfw {

bool ScrollerScene_pf::AreCheatsEnabled() {
    Wyx::CSystem system;
    return system.AreCheatsEnabled();
}

} // namespace mwfw
