#include "framework/save/SaveGame_pf.h"

#include "platform/DeviceProfile.h"
#include "platform/title/CSystem.h"

namespace mwfw {

std::int32_t SaveGame_pf::GetCurrentPlayerID() { return Wyx::CSystem().GetCurrentPlayerID(); }

std::uint8_t SaveGame_pf::GetCurrentPlayerGrade() {
    if (Wyx::IsNoPlayer(GetCurrentPlayerID())) return 255;
    // The desktop stand-in keeps the current profile's grade in the device profile.
    return static_cast<std::uint8_t>(platform::Profile().grade);
}

} // namespace mwfw
