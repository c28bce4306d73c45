/*
 * Keeps the device's features as one process-wide 32-bit mask, which the setters change and
 * HasPlatformCapability reads.
 */
#include "platform/input/HasPlatformCapability.h"

namespace {
std::uint32_t s_capabilities = 0;
} // namespace

namespace Vornak {
namespace Tavi {

bool HasPlatformCapability(std::uint32_t capability) {
    // The range test comes first because shifting by 32 or more is undefined. Capability 5 tests
    // bit 0x20.
    return capability < 32 && (s_capabilities & (1u << capability)) != 0;
}

} // namespace Tavi
} // namespace Vornak

namespace platform {

void SetPlatformCapability(std::uint32_t capability, bool present) {
    if (capability >= 32) return;
    if (present) {
        s_capabilities |= 1u << capability;
    } else {
        s_capabilities &= ~(1u << capability);
    }
}

void ResetPlatformCapabilities() { s_capabilities = 0; }

} // namespace platform
