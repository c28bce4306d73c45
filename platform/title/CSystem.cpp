/*
 * Each answer is read from the device profile at the call; the object itself holds no state.
 */
#include "platform/title/CSystem.h"

#include "platform/DeviceProfile.h"

namespace Wyx {

tPlayerID CSystem::GetCurrentPlayerID() const { return platform::Profile().playerId; }

bool CSystem::AreCheatsEnabled() const { return platform::Profile().cheatsEnabled; }

Glib::ustring CSystem::GetLocale() const { return Glib::ustring(platform::Profile().locale); }

} // namespace Wyx
