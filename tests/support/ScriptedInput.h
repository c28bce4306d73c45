#ifndef TESTS_SUPPORT_SCRIPTEDINPUT_H
#define TESTS_SUPPORT_SCRIPTEDINPUT_H

#include <cstdint>
#include <string>

#include "platform/input/ScriptPlayer.h"

namespace testsupport {

// Buttons and stylus for a test, fed through the platform's headless input service
// (what the device's button service and touch queue report). Starts and ends with the
// buttons up, nothing queued and no platform capability.
class ScriptedInput {
public:
    ScriptedInput();
    ~ScriptedInput();
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    void Press(std::uint32_t bits);
    void Release(std::uint32_t bits);
    void SetButtons(std::uint32_t bits);

    // Device pixels, y from the top. Each call is one touch record.
    void Down(int x, int y);
    void Move(int x, int y);
    void Up(int x, int y);
    // Up where the stylus last was.
    void Up();

    // Capability 5 turns the d-pad a further quarter.
    void SetCapability(std::uint32_t capability, bool present);

    // Plays an input script: Step(frame) applies the commands of frames up to frame.
    bool LoadScript(const std::string& text, std::string* error = nullptr);
    void Step(std::uint32_t frame);

private:
    int m_lastX;
    int m_lastY;
    platform::input::ScriptPlayer m_player;
};

} // namespace testsupport

#endif
