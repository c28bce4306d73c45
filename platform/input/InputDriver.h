#ifndef PLATFORM_INPUTDRIVER_H
#define PLATFORM_INPUTDRIVER_H

// The table each input backend fills; the front (InputService.cpp) picks one at Start.
namespace platform {
namespace input {

struct InputDriver {
    const char* name;
    void (*Start)();
    void (*Stop)();
};

extern const InputDriver g_HeadlessInputDriver;
extern const InputDriver g_SdlInputDriver;

} // namespace input
} // namespace platform

#endif
