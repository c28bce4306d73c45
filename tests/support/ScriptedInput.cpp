/*
 * Forwards a test's buttons, touches and capabilities to the platform input service and plays
 * parsed input scripts. The service is reached through free functions, not owned, so construction
 * and destruction both reset it, and overlapping instances would wipe each other's input.
 */
#include "tests/support/ScriptedInput.h"

#include "platform/input/HasPlatformCapability.h"
#include "platform/input/InputService.h"

namespace testsupport {

namespace {
// Saturates rather than wraps: 40000 becomes 32767, where a bare cast would give -25536.
std::int16_t Pixel(int v) {
    return static_cast<std::int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}
} // namespace

ScriptedInput::ScriptedInput() : m_lastX(0), m_lastY(0) {
    platform::input::Reset();
    platform::ResetPlatformCapabilities();
}

ScriptedInput::~ScriptedInput() {
    platform::input::Reset();
    platform::ResetPlatformCapabilities();
}

void ScriptedInput::Press(std::uint32_t bits) { platform::input::PressButtons(bits); }
void ScriptedInput::Release(std::uint32_t bits) { platform::input::ReleaseButtons(bits); }
void ScriptedInput::SetButtons(std::uint32_t bits) { platform::input::SetButtons(bits); }

void ScriptedInput::Down(int x, int y) {
    m_lastX = x;
    m_lastY = y;
    platform::input::PostTouch(platform::input::kStylusPressure, Pixel(x), Pixel(y));
}

void ScriptedInput::Move(int x, int y) { Down(x, y); }

void ScriptedInput::Up(int x, int y) {
    m_lastX = x;
    m_lastY = y;
    // Zero pressure is what tells a lift from a contact.
    platform::input::PostTouch(0, Pixel(x), Pixel(y));
}

void ScriptedInput::Up() { Up(m_lastX, m_lastY); }

void ScriptedInput::SetCapability(std::uint32_t capability, bool present) {
    platform::SetPlatformCapability(capability, present);
}

bool ScriptedInput::LoadScript(const std::string& text, std::string* error) {
    platform::input::InputScript script;
    std::string why;
    if (!script.Parse(text, why)) {
        if (error) *error = why;
        return false;
    }
    // Reached only after a successful parse, so a bad script leaves the earlier player in place.
    m_player = platform::input::ScriptPlayer(script);
    return true;
}

void ScriptedInput::Step(std::uint32_t frame) { m_player.Step(frame); }

} // namespace testsupport
