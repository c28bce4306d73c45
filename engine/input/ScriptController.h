#ifndef MW_SCRIPTCONTROLLER_H
#define MW_SCRIPTCONTROLLER_H

#include <cstdint>

#include "engine/input/Controller.h"

namespace mw {

// A controller whose buttons program code can press too. Without merging it reports
// only the script's buttons, unturned; with merging the script's buttons are added to
// the device's for the frame.
class ScriptController : public Controller {
public:
    explicit ScriptController(bool mergeWithDevice);
    virtual ~ScriptController();

    void SetButtonPressed(std::uint32_t bits, bool pressed);
    // Takes the state as the script state and updates the controller from it.
    void SetState(const ControllerState& state);
    // Script previous = script current; script current = bits through the whole map.
    void UpdateScriptButtons(std::uint32_t bits);

    void Clear() override;
    void Update(ControllerState& state) override;
    // The base masks within mask, plus the script's whole.
    std::uint32_t GetTriggeredButtons(std::uint32_t mask) override;
    std::uint32_t GetHeldButtons(std::uint32_t mask) override;
    std::uint32_t GetReleasedButtons(std::uint32_t mask) override;

    const ControllerState& GetScriptState() const { return m_ScriptState; }
    bool IsMergingWithDevice() const { return m_bMergeWithDevice; }

    std::uint32_t m_ScriptCurrent;
    std::uint32_t m_ScriptPrevious;
    std::uint32_t m_ScriptTriggered;
    std::uint32_t m_ScriptReleased;
    std::uint32_t m_ScriptHeld;

private:
    ControllerState m_ScriptState;
    bool m_bMergeWithDevice;
};

} // namespace mw

#endif
