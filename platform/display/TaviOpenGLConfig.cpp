/*
 * Ties the process's display to an object's lifetime: the constructor tries to open it and keeps
 * the outcome in m_bOpen, which the destructor and the calls below test before they reach
 * platform::display.
 */
#include "platform/display/TaviOpenGLConfig.h"

#include "platform/DeviceProfile.h"

namespace Vornak {
namespace Tavi {

TaviOpenGLConfig::TaviOpenGLConfig(std::uint32_t surfaceKind, std::uint32_t configIndex)
    : m_surfaceKind(surfaceKind), m_configIndex(configIndex), m_bOpen(false) {
    const platform::DeviceProfile& profile = platform::Profile();
    m_bOpen = platform::display::Open(profile.screenWidth, profile.screenHeight);
}

TaviOpenGLConfig::~TaviOpenGLConfig() {
    // A failed open is not paired with a close, which matters because the last user closes the
    // display.
    if (m_bOpen) platform::display::Close();
}

EGLDisplay TaviOpenGLConfig::GetEGLDisplay() const {
    return m_bOpen ? platform::display::GetEGLDisplay() : EGL_NO_DISPLAY;
}

EGLSurface TaviOpenGLConfig::GetEGLSurface() const {
    return m_bOpen ? platform::display::GetEGLSurface() : EGL_NO_SURFACE;
}

EGLContext TaviOpenGLConfig::GetEGLContext() const {
    return m_bOpen ? platform::display::GetEGLContext() : EGL_NO_CONTEXT;
}

bool TaviOpenGLConfig::SwapBuffers() const {
    // Without an open display this is false and no swap is tried.
    return m_bOpen && platform::display::SwapBuffers();
}

bool TaviOpenGLConfig::SetSwapInterval(int interval) const {
    return m_bOpen && platform::display::SetSwapInterval(interval);
}

} // namespace Tavi
} // namespace Vornak
