#ifndef PLATFORM_HASPLATFORMCAPABILITY_H
#define PLATFORM_HASPLATFORMCAPABILITY_H

#include <cstdint>

namespace Vornak {
namespace Tavi {

// Whether the device has a feature. Capability 5 (a d-pad mounted a quarter turn from
// the screen) is absent on this device; nothing is present unless a test says so.
bool HasPlatformCapability(std::uint32_t capability);

} // namespace Tavi
} // namespace Vornak

namespace platform {
// For tests that play another device: capabilities 0..31 can be switched on.
void SetPlatformCapability(std::uint32_t capability, bool present);
void ResetPlatformCapabilities();
} // namespace platform

#endif
