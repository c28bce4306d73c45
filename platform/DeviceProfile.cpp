#include "platform/DeviceProfile.h"

#include "platform/files/PlayerFolder.h"

namespace platform {

DeviceProfile& Profile() {
    static DeviceProfile s_profile;
    return s_profile;
}

void ResetProfile() {
    Profile() = DeviceProfile();
    // Another device, another start: nothing said yet of its player's folder.
    ForgetPlayNotKept();
}

} // namespace platform
