// Headless display: a pbuffer on Mesa's surfaceless EGL platform, so tests and the
// headless host draw with the real GL ES 1.1 (llvmpipe) and no display server.
#include "platform/display/DisplayDriver.h"

#include <EGL/eglext.h>
#include <GLES/gl.h>

namespace platform {
namespace display {

namespace {

EGLDisplay GetSurfacelessDisplay() {
    // EGL 1.5 entry first; the extension entry for older client libraries.
    EGLDisplay dpy = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (dpy != EGL_NO_DISPLAY) return dpy;
    PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplayExt =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplayExt) return EGL_NO_DISPLAY;
    return getPlatformDisplayExt(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

void Release(DisplayDevice* device) {
    if (device->eglDisplay == EGL_NO_DISPLAY) return;
    eglMakeCurrent(device->eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (device->eglContext != EGL_NO_CONTEXT) eglDestroyContext(device->eglDisplay, device->eglContext);
    if (device->eglSurface != EGL_NO_SURFACE) eglDestroySurface(device->eglDisplay, device->eglSurface);
    // The display is not terminated: an EGL display is one per platform and process, so
    // terminating it would pull it from under every other user of it, and the next open
    // initialises it again anyway.
    eglReleaseThread();
    device->eglDisplay = EGL_NO_DISPLAY;
    device->eglSurface = EGL_NO_SURFACE;
    device->eglContext = EGL_NO_CONTEXT;
}

bool HeadlessOpen(DisplayDevice* device) {
    device->eglDisplay = GetSurfacelessDisplay();
    if (device->eglDisplay == EGL_NO_DISPLAY) {
        Report("display: no EGL surfaceless platform (EGL_MESA_platform_surfaceless)");
        return false;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(device->eglDisplay, &major, &minor)) {
        Report("display: eglInitialize failed (0x%x)", eglGetError());
        device->eglDisplay = EGL_NO_DISPLAY;
        return false;
    }
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_DEPTH_SIZE, 16,
        EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(device->eglDisplay, configAttributes, &config, 1, &count) || count < 1) {
        Report("display: no RGBA pbuffer configuration with depth for GL ES 1.x");
        Release(device);
        return false;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, device->width, EGL_HEIGHT, device->height, EGL_NONE};
    device->eglSurface = eglCreatePbufferSurface(device->eglDisplay, config, surfaceAttributes);
    if (device->eglSurface == EGL_NO_SURFACE) {
        Report("display: eglCreatePbufferSurface failed (0x%x)", eglGetError());
        Release(device);
        return false;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    device->eglContext = eglCreateContext(device->eglDisplay, config, EGL_NO_CONTEXT, contextAttributes);
    if (device->eglContext == EGL_NO_CONTEXT) {
        Report("display: no GL ES 1.1 context (0x%x)", eglGetError());
        Release(device);
        return false;
    }
    if (!eglMakeCurrent(device->eglDisplay, device->eglSurface, device->eglSurface, device->eglContext)) {
        Report("display: eglMakeCurrent failed (0x%x)", eglGetError());
        Release(device);
        return false;
    }
    return true;
}

void HeadlessClose(DisplayDevice* device) { Release(device); }

bool HeadlessSwapBuffers(DisplayDevice* device) {
    // A pbuffer has one buffer: the swap presents nothing and keeps the pixels readable.
    // Nor does it flush: the software renderer would keep queuing frames, drawing the
    // backlog in bursts and holding ever more memory. Each frame is finished here.
    glFinish();
    return eglSwapBuffers(device->eglDisplay, device->eglSurface) == EGL_TRUE;
}

bool HeadlessSetSwapInterval(DisplayDevice* device, int interval) {
    return eglSwapInterval(device->eglDisplay, interval) == EGL_TRUE;
}

void HeadlessPumpEvents(DisplayDevice*, WindowEvents*) {}

} // namespace

const DisplayDriver g_HeadlessDisplayDriver = {
    "headless", HeadlessOpen, HeadlessClose, HeadlessSwapBuffers, HeadlessSetSwapInterval, HeadlessPumpEvents,
};

} // namespace display
} // namespace platform
