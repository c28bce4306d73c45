#ifndef PLATFORM_DISPLAYDRIVER_H
#define PLATFORM_DISPLAYDRIVER_H

#include "platform/debug/Report.h"
#include "platform/display/Display.h"

// The table each display backend fills; the front (Display.cpp) picks one when the
// surface opens and calls nothing else of the backend.
namespace platform {
namespace display {

struct DisplayDevice {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    EGLDisplay eglDisplay = EGL_NO_DISPLAY;
    EGLSurface eglSurface = EGL_NO_SURFACE;
    EGLContext eglContext = EGL_NO_CONTEXT;
    void* driverData = nullptr; // the backend's own state
};

struct DisplayDriver {
    const char* name;
    bool (*Open)(DisplayDevice* device);          // width and height are filled in
    void (*Close)(DisplayDevice* device);
    bool (*SwapBuffers)(DisplayDevice* device);
    bool (*SetSwapInterval)(DisplayDevice* device, int interval);
    void (*PumpEvents)(DisplayDevice* device, WindowEvents* events);
};

extern const DisplayDriver g_HeadlessDisplayDriver;
extern const DisplayDriver g_SdlDisplayDriver;

} // namespace display
} // namespace platform

#endif
