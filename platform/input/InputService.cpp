/*
 * Keeps one button word and a list of touch queues, shared by every function here through State(),
 * and feeds them from the current driver or the caller. Start picks the driver from the profile.
 * The PushWindow functions take the detour through the window's event queue when the SDL driver is
 * current, and otherwise change the state directly.
 */
#include "platform/input/InputService.h"

#include <algorithm>
#include <vector>

#include "platform/BackendTable.h"
#include "platform/DeviceProfile.h"
#include "platform/input/CTouchEventQueue.h"
#include "platform/input/InputDriver.h"
#include "platform/input/sdl/SdlScriptedInput.h"
#include "platform/kernel/CKernelKiv.h"

namespace platform {
namespace input {

namespace {

struct InputState {
    const InputDriver* driver = nullptr;
    std::uint32_t buttons = 0;
    // Reset leaves this alone, so record numbers go on rising across it; the first record gets 1.
    std::uint32_t sequence = 0;
    // Not owned: a queue must be removed before it is destroyed, or PostTouch would follow a
    // dangling pointer.
    std::vector<Vornak::Tavi::CTouchEventQueue*> listeners;
};

const BackendTable<InputDriver> kDrivers = {&g_HeadlessInputDriver, &g_SdlInputDriver};

InputState& State() {
    static InputState s_state;
    return s_state;
}

} // namespace

void Start() {
    InputState& s = State();
    const InputDriver* wanted = kDrivers.Pick(Profile().backend);
    // Drivers are compared by address. When the driver changes, the old one is stopped before the
    // new one starts.
    if (s.driver == wanted) return;
    if (s.driver) s.driver->Stop();
    s.driver = wanted;
    s.driver->Start();
}

void Stop() {
    InputState& s = State();
    if (s.driver) s.driver->Stop();
    s.driver = nullptr;
}

const char* BackendName() { return State().driver ? State().driver->name : ""; }

std::uint32_t Buttons() { return State().buttons; }
void SetButtons(std::uint32_t bits) { State().buttons = bits; }
void PressButtons(std::uint32_t bits) { State().buttons |= bits; }
void ReleaseButtons(std::uint32_t bits) { State().buttons &= ~bits; }

void PostTouch(std::uint16_t state, std::int16_t x, std::int16_t y) {
    InputState& s = State();
    Vornak::Tavi::tTouchData record;
    record.touchState = state;
    // The cast keeps the bits: -1 is stored as 65535 and reads back as -1 when taken as signed.
    record.x = static_cast<std::uint16_t>(x);
    record.y = static_cast<std::uint16_t>(y);
    record.reserved = 0;
    record.time = Vornak::Tavi::CKernelKiv().GetElapsedTimeAsMSecs();
    record.sequence = ++s.sequence;
    // Deliver must not add or remove listeners, as that would invalidate this loop's iterators.
    for (Vornak::Tavi::CTouchEventQueue* queue : s.listeners) queue->Deliver(record);
}

void PushWindowButtons(std::uint32_t bits) {
    if (State().driver == &g_SdlInputDriver) {
        SdlPushButtons(bits);
    } else {
        SetButtons(bits);
    }
}

void PushWindowTouch(std::uint16_t state, std::int16_t x, std::int16_t y) {
    if (State().driver == &g_SdlInputDriver) {
        SdlPushTouch(state, x, y);
    } else {
        PostTouch(state, x, y);
    }
}

void Reset() {
    InputState& s = State();
    s.buttons = 0;
    for (Vornak::Tavi::CTouchEventQueue* queue : s.listeners) queue->GetQueue().clear();
}

void AddTouchListener(Vornak::Tavi::CTouchEventQueue* queue) {
    InputState& s = State();
    // Null is ignored, and a queue added twice is kept once, so it gets each record once.
    if (queue && std::find(s.listeners.begin(), s.listeners.end(), queue) == s.listeners.end()) {
        s.listeners.push_back(queue);
    }
}

void RemoveTouchListener(Vornak::Tavi::CTouchEventQueue* queue) {
    InputState& s = State();
    s.listeners.erase(std::remove(s.listeners.begin(), s.listeners.end(), queue), s.listeners.end());
}

unsigned TouchListenerCount() { return static_cast<unsigned>(State().listeners.size()); }

} // namespace input
} // namespace platform
