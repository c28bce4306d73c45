#include "platform/display/Display.h"

#include <GLES/gl.h>

#include <cstring>
#include <string>

#include "platform/BackendTable.h"
#include "platform/DeviceProfile.h"
#include "platform/display/DisplayDriver.h"

namespace platform {
namespace display {

namespace {

struct DisplayState {
    const DisplayDriver* driver = nullptr;
    DisplayDevice device;
    unsigned users = 0;
    std::uint32_t swaps = 0;
    bool captureRequested = false;
    bool captureTaken = false;
    std::vector<std::uint8_t> capture;
    std::uint16_t captureWidth = 0;
    std::uint16_t captureHeight = 0;
    std::string caption = "mwhost";
    unsigned windowScale = 0; // 0: the window backend chooses
    PresentHook hook = {nullptr, nullptr, nullptr};
    std::uint32_t invalidates = 0;
    EGLSurface standIn = EGL_NO_SURFACE; // the 1x1 surface drawn to while drawing is off
    bool drawing = true;
};

DisplayState& State() {
    static DisplayState s_state;
    return s_state;
}

const BackendTable<DisplayDriver> kDrivers = {&g_HeadlessDisplayDriver, &g_SdlDisplayDriver};

} // namespace

bool Open(std::uint16_t width, std::uint16_t height) {
    DisplayState& s = State();
    // Tested before the size, so a further user joins the open surface even with 0x0.
    if (s.users > 0) {
        ++s.users;
        return true;
    }
    if (width == 0 || height == 0) {
        Report("display: cannot open a %ux%u surface", width, height);
        return false;
    }
    const DisplayDriver* driver = kDrivers.Pick(Profile().backend);
    s.device = DisplayDevice();
    s.device.width = width;
    s.device.height = height;
    if (!driver->Open(&s.device)) {
        Report("display: the %s backend could not open a %ux%u surface", driver->name, width, height);
        // Width and height were already filled in; the reset makes the getters answer as closed
        // again.
        s.device = DisplayDevice();
        return false;
    }
    // Set only once the backend has opened, so the null checks below can rely on it.
    s.driver = driver;
    s.users = 1;
    // Only the surface's own state starts over; caption, scale, hook and invalidate count carry
    // across a close and reopen.
    s.swaps = 0;
    s.captureRequested = false;
    s.captureTaken = false;
    return true;
}

void Close() {
    DisplayState& s = State();
    if (s.users == 0) return;
    if (--s.users > 0) return;
    SetDrawing(true);
    if (s.standIn != EGL_NO_SURFACE) eglDestroySurface(s.device.eglDisplay, s.standIn);
    s.standIn = EGL_NO_SURFACE;
    if (s.hook.surfaceClosing) s.hook.surfaceClosing(s.hook.user);
    s.driver->Close(&s.device);
    s.driver = nullptr;
    s.device = DisplayDevice();
    s.capture.clear();
    s.captureRequested = false;
    s.captureTaken = false;
}

// Null counts as an empty caption. The text is copied, and a pointer from WindowCaption holds only
// until the next change.
void SetWindowCaption(const char* caption) { State().caption = caption ? caption : ""; }
const char* WindowCaption() { return State().caption.c_str(); }

void SetWindowScale(unsigned scale) { State().windowScale = scale; }
unsigned WindowScale() { return State().windowScale; }

bool IsOpen() { return State().users > 0; }

const char* BackendName() { return State().driver ? State().driver->name : ""; }
std::uint16_t Width() { return State().device.width; }
std::uint16_t Height() { return State().device.height; }

EGLDisplay GetEGLDisplay() { return State().device.eglDisplay; }
EGLSurface GetEGLSurface() { return State().device.eglSurface; }
EGLContext GetEGLContext() { return State().device.eglContext; }

bool SwapBuffers() {
    DisplayState& s = State();
    if (!s.driver) return false;
    if (s.hook.draw) s.hook.draw(s.hook.user);
    if (s.captureRequested) {
        // Comes after the hook's drawing, so the capture includes it.
        s.captureTaken = ReadPixels(s.capture, s.captureWidth, s.captureHeight);
        s.captureRequested = false;
    }
    // Counts frames, not successful presents: it also rises with drawing off or when the driver's
    // swap fails.
    ++s.swaps;
    if (!s.drawing) {
        // Nothing to present; the frame is still finished as the backend's swap would.
        glFinish();
        return true;
    }
    return s.driver->SwapBuffers(&s.device);
}

bool SetSwapInterval(int interval) {
    DisplayState& s = State();
    return s.driver ? s.driver->SetSwapInterval(&s.device, interval) : false;
}

std::uint32_t SwapCount() { return State().swaps; }

void SetPresentHook(const PresentHook* hook) {
    State().hook = hook ? *hook : PresentHook{nullptr, nullptr, nullptr};
}

bool SetDrawing(bool on) {
    DisplayState& s = State();
    // The driver is null when closed, so this one test refuses both another backend and a closed
    // display.
    if (s.driver != &g_HeadlessDisplayDriver) return false;
    if (on == s.drawing) return true;
    const DisplayDevice& d = s.device;
    // Made the first time drawing goes off and kept until Close, so later switches reuse it.
    if (!on && s.standIn == EGL_NO_SURFACE) {
        // The stand-in takes the context's own configuration, so the context can switch.
        EGLint id = 0;
        EGLint count = 0;
        EGLConfig config = nullptr;
        eglQueryContext(d.eglDisplay, d.eglContext, EGL_CONFIG_ID, &id);
        const EGLint byId[] = {EGL_CONFIG_ID, id, EGL_NONE};
        const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        if (eglChooseConfig(d.eglDisplay, byId, &config, 1, &count) && count == 1)
            s.standIn = eglCreatePbufferSurface(d.eglDisplay, config, size);
        if (s.standIn == EGL_NO_SURFACE) {
            Report("display: no stand-in surface to skip drawing (0x%x)", eglGetError());
            return false;
        }
    }
    // Whatever was queued for the surface left is finished before the switch.
    glFinish();
    const EGLSurface target = on ? d.eglSurface : s.standIn;
    // The context stays the same and only its surface changes, so textures and other GL state
    // survive the switch.
    if (!eglMakeCurrent(d.eglDisplay, target, target, d.eglContext)) {
        Report("display: cannot switch drawing %s (0x%x)", on ? "on" : "off", eglGetError());
        return false;
    }
    // Changed only after the switch worked, so the flag matches the surface that is current.
    s.drawing = on;
    return true;
}

bool IsDrawing() { return State().drawing; }

void NoteInvalidate() { ++State().invalidates; }
std::uint32_t InvalidateCount() { return State().invalidates; }

bool ReadPixels(std::vector<std::uint8_t>& rgba, std::uint16_t& width, std::uint16_t& height) {
    DisplayState& s = State();
    if (!s.driver) return false;
    width = s.device.width;
    height = s.device.height;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4u;
    rgba.assign(rowBytes * height, 0);
    // Reads whatever the engine left bound (pack alignment 4 suits RGBA rows).
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows run from the bottom; images run from the top.
    std::vector<std::uint8_t> row(rowBytes);
    // Swaps rows from the outside in: with height 5, rows 0 and 4 then 1 and 3 trade places, and
    // row 2 stays.
    for (std::uint16_t y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * rowBytes;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    return true;
}

void RequestCapture() {
    State().captureRequested = true;
    // An earlier capture nobody took is no longer handed out.
    State().captureTaken = false;
}

bool TakeCapture(std::vector<std::uint8_t>& rgba, std::uint16_t& width, std::uint16_t& height) {
    DisplayState& s = State();
    // Taking also withdraws a request no swap has served yet, so that call returns false and the
    // next frame is not read.
    s.captureRequested = false;
    if (!s.captureTaken) return false;
    s.captureTaken = false;
    // The pixels change hands without a copy; the clear below drops the caller's old contents,
    // which land in the state.
    rgba.swap(s.capture);
    width = s.captureWidth;
    height = s.captureHeight;
    s.capture.clear();
    return true;
}

WindowEvents PumpEvents() {
    WindowEvents events;
    DisplayState& s = State();
    // When closed, the events go back with every flag false.
    if (s.driver) s.driver->PumpEvents(&s.device, &events);
    return events;
}

} // namespace display
} // namespace platform
