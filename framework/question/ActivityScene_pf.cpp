/*
 * Answers the cheats question by asking a CSystem object made per call.
 */
#include "framework/question/ActivityScene_pf.h"

#include "platform/title/CSystem.h"

namespace mwfw {

bool ActivityScene_pf::AreCheatsEnabled() {
    Wyx::CSystem system;
    return system.AreCheatsEnabled();
}

} // namespace mwfw
