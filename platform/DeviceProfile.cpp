#include "platform/DeviceProfile.h"

namespace platform {

DeviceProfile& Profile() {
    static DeviceProfile s_profile;
    return s_profile;
}

void ResetProfile() {
    Profile() = DeviceProfile();
}

} // namespace platform
