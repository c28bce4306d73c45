#ifndef PLATFORM_INPUTSERVICE_H
#define PLATFORM_INPUTSERVICE_H

#include <cstdint>

namespace Vornak {
namespace Tavi {
class CTouchEventQueue;
} // namespace Tavi
} // namespace Vornak

// The input service's portable front: the button word the button service reports and
// the touch records the event service hands to the registered queues. Backends feed it:
//   headless  the host's input script and tests' scripted input call the functions below
//   window    keys become button bits, the left mouse button the stylus
// The backend is taken from platform::Profile().backend at Start. Host thread only.
namespace platform {
namespace input {

// Touch state of a stylus record (pressure 1.0 once divided by 100).
const std::uint16_t kStylusPressure = 100;

// Starts the backend of the profile (the window backend hooks into the display's event
// pump); again after Stop or a change of backend. Cheap when already started.
void Start();
void Stop();
const char* BackendName();

std::uint32_t Buttons();
void SetButtons(std::uint32_t bits);
void PressButtons(std::uint32_t bits);
void ReleaseButtons(std::uint32_t bits);

// One record to every registered queue: touching when state is not 0, at device pixel
// (x, y) with y from the top.
void PostTouch(std::uint16_t state, std::int16_t x, std::int16_t y);

// Scripted input the way a person gives it to the window: key presses and releases that
// leave exactly these buttons down, and the left mouse button at the window pixel that
// shows device pixel (x, y) (touching when state is not 0). They go into the window's
// event queue and reach the title at its next pump, through the same mapping as a real
// mouse. Any other backend takes them directly (SetButtons, PostTouch).
void PushWindowButtons(std::uint32_t bits);
void PushWindowTouch(std::uint16_t state, std::int16_t x, std::int16_t y);

// Buttons up and nothing pending in any queue (the registrations stay).
void Reset();

// The event service's registrations.
void AddTouchListener(Vornak::Tavi::CTouchEventQueue* queue);
void RemoveTouchListener(Vornak::Tavi::CTouchEventQueue* queue);
unsigned TouchListenerCount();

} // namespace input
} // namespace platform

#endif
