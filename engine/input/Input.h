#ifndef MW_INPUT_H
#define MW_INPUT_H

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "engine/core/EventSource.h"
#include "engine/screen/Accelerometer.h"
#include "engine/input/ControllerState.h"
#include "engine/input/Input_pf.h"

namespace mw {

class Controller;
class Screen;

// Gathers the device's input once per frame: the buttons from the button service, the
// touch records into the screen's touch states (at most one change of the stylus per
// frame), and every player's active controller, the front of the player's stack.
class Input : public Input_pf, public EventSource<Input> {
public:
    static Input* s_pInput;
    static const std::uint8_t s_Player1Controller = 0;

    // Replaces any existing instance.
    static void Create(std::uint8_t players);
    static void Destroy();

    explicit Input(std::uint8_t players);
    virtual ~Input();

    void Update(std::uint32_t ms);
    void ProcessInput();
    void ProcessButtonQueue();
    void ProcessTouchQueue();

    // Null for a player out of range.
    Controller* GetController(std::uint8_t player);
    // Clears the controller it covers and makes c active.
    void PushController(std::uint8_t player, Controller* c);
    // Neither deletes the controller; a player's last controller stays.
    void PopController(std::uint8_t player);
    void RemoveController(std::uint8_t player, Controller* c);

    // Tells every listener (type 0) that the title is asked to close.
    void CloseApp();

    Accelerometer& GetAccelerometer() { return m_Accelerometer; }
    std::uint8_t GetPlayerCount() const { return m_PlayerCount; }
    const TouchStateData& GetLastTouchSample() const { return m_LastTouchSample; }
    std::size_t GetPendingTouchCount() const { return m_PendingTouches.size(); }

    ControllerState m_ControllerState;

private:
    typedef std::list<Controller*> ControllerStack;

    // Applies one device record to the screen; returns the sample's down flag.
    bool ApplyTouchRecord(Screen& screen, const Vornak::Tavi::tTouchData& record, bool again);

    std::uint8_t m_PlayerCount;
    std::vector<std::unique_ptr<Controller>> m_DefaultControllers;
    std::vector<ControllerStack> m_ControllerStacks;
    Accelerometer m_Accelerometer;
};

} // namespace mw

#endif
