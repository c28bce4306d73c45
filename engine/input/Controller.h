#ifndef MW_CONTROLLER_H
#define MW_CONTROLLER_H

#include <cstdint>

#include "engine/core/NoCopy.h"
#include "engine/input/ButtonMap.h"
#include "engine/input/Buttons.h"
#include "engine/input/ControllerState.h"

namespace mw {

// Turns a frame's raw button bits into what was pressed (triggered), held and released,
// each bit passed through the button map and, for the d-pad and shoulders, turned with
// the screen's orientation.
class Controller : public NoCopy {
public:
    Controller();
    virtual ~Controller();

    // Masks 0, every raw bit enabled.
    virtual void Clear();
    // UpdateButtons(state's buttons, turned with the screen).
    virtual void Update(ControllerState& state);
    // Copies the map, then Clear.
    virtual void SetButtonMap(ButtonMap map);
    // The inverse of GetButtonState; held becomes current AND previous.
    virtual void SetButtonState(std::uint64_t state);
    virtual std::uint32_t GetTriggeredButtons(std::uint32_t mask);
    virtual std::uint32_t GetHeldButtons(std::uint32_t mask);
    virtual std::uint32_t GetReleasedButtons(std::uint32_t mask);
    virtual void UpdateButtons(std::uint32_t raw, bool rotate);

    // current in bits 48-63, previous 32-47, triggered 16-31, released 0-15.
    std::uint64_t GetButtonState() const;

    // How the d-pad and shoulders are turned: chosen from the screen's orientation and
    // platform capability 5 when rotating.
    enum eDpadTurn { eTurnNone, eTurnQuarterA, eTurnHalf, eTurnQuarterB, eTurnDropped };
    static eDpadTurn ChooseDpadTurn(bool rotate, std::uint32_t orientation, bool capability5);

    // Read directly by game code.
    std::uint32_t m_Current;
    std::uint32_t m_Previous;
    std::uint32_t m_Triggered;
    std::uint32_t m_Released;
    std::uint32_t m_Held;
    std::uint32_t m_EnableMask;
    ButtonMap m_ButtonMap;
};

} // namespace mw

#endif
