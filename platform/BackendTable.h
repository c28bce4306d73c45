#ifndef PLATFORM_BACKENDTABLE_H
#define PLATFORM_BACKENDTABLE_H

#include "platform/DeviceProfile.h"

namespace platform {

// The drivers of one service (display, input, audio), one entry per backend. Every
// service picks its driver the same way, through Pick:
//   - the profile's backend chooses the entry;
//   - an empty entry is the headless driver, which every service has.
// Headless is also the one fallback: a service whose chosen driver cannot start may go
// on with the headless entry (the audio output does, since a title runs without sound)
// or report the failure (the display does, since a title nobody can see is no run).
template <typename Driver>
struct BackendTable {
    const Driver* headless;
    const Driver* window;

    const Driver* Pick(Backend backend) const {
        const Driver* chosen = backend == Backend::Window ? window : headless;
        return chosen ? chosen : headless;
    }
    const Driver* Fallback() const { return headless; }
};

} // namespace platform

#endif
