#ifndef TESTS_SUPPORT_PROFILESCOPE_H
#define TESTS_SUPPORT_PROFILESCOPE_H

#include "platform/DeviceProfile.h"

namespace testsupport {

// Lets a test fill platform::Profile() freely: the defaults are put in place when the
// scope starts and again when it ends.
class ProfileScope {
public:
    ProfileScope();
    ~ProfileScope();
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

    platform::DeviceProfile& operator*() const { return platform::Profile(); }
    platform::DeviceProfile* operator->() const { return &platform::Profile(); }
};

} // namespace testsupport

#endif
