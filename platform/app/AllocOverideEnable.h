#ifndef PLATFORM_ALLOCOVERIDEENABLE_H
#define PLATFORM_ALLOCOVERIDEENABLE_H

// The device switches its title allocator on when a title is entered. The desktop
// keeps the system allocator and only counts the calls (the host reports a title that
// never made it). Always true. The name is spelt as the device's host spells the call
// ("Overide"), so that a title built against either finds it: do not correct it.
bool AllocOverideEnable();

namespace platform {
// Calls made since the process started or the last reset.
unsigned AllocOverideEnableCount();
void ResetAllocOverideEnableCount();
} // namespace platform

#endif
