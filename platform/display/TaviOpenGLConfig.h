#ifndef PLATFORM_TAVIOPENGLCONFIG_H
#define PLATFORM_TAVIOPENGLCONFIG_H

#include <cstdint>

#include "platform/display/Display.h"

namespace Vornak {
namespace Tavi {

// The GL configuration: constructing it opens the device's drawing surface at the
// profile's screen size and leaves a current OpenGL ES 1.1 context; destroying it
// closes them (the last user closes). The device kept its EGL handles in 32-bit words;
// here they are reached through typed accessors, since handles are 64-bit.
class TaviOpenGLConfig {
public:
    // The two values pick the device's surface set-up (the engine passes 2 and 14);
    // the desktop has one set-up and only keeps them.
    TaviOpenGLConfig(std::uint32_t surfaceKind, std::uint32_t configIndex);
    ~TaviOpenGLConfig();
    TaviOpenGLConfig(const TaviOpenGLConfig&) = delete;
    TaviOpenGLConfig& operator=(const TaviOpenGLConfig&) = delete;

    // False when no context could be made (the device reported nothing either).
    bool IsValid() const { return m_bOpen; }

    // EGL_NO_* when the context was not made through EGL (the window backend may not).
    EGLDisplay GetEGLDisplay() const;
    EGLSurface GetEGLSurface() const;
    EGLContext GetEGLContext() const;

    // The swap and swap interval, done the right way for the backend: eglSwapBuffers and
    // eglSwapInterval on the headless EGL surface, the SDL window's own calls otherwise.
    bool SwapBuffers() const;
    bool SetSwapInterval(int interval) const;

    std::uint32_t GetSurfaceKind() const { return m_surfaceKind; }
    std::uint32_t GetConfigIndex() const { return m_configIndex; }

private:
    std::uint32_t m_surfaceKind;
    std::uint32_t m_configIndex;
    bool m_bOpen;
};

} // namespace Tavi
} // namespace Vornak

#endif
