#ifndef MWFW_DEBUGSETTINGSSCENE_H
#define MWFW_DEBUGSETTINGSSCENE_H

#include <cstdint>

#include "engine/scene/Scene.h"
#include "framework/scene/DebugSettingsOverlay.h"
#include "framework/scene/DebugSettingsView.h"

namespace mwfw {

// The framework's scene kSettingsSceneId, "Settings": the debug settings overlay over the whole screen.
// It leaves (eCompleted, back to the scene it was opened from) on the input the
// overlay does not use: B or a tap in the top-left corner on the first page, A or a tap
// in the top-right corner on a category page. Changes made stay in the registry.
class DebugSettingsScene : public mw::Scene {
    MW_DECLARE_RTTI
public:
    // Both windows on the screen at (0, 0), the overlay with the view's size.
    DebugSettingsScene();
    ~DebugSettingsScene() override;

    void Update(std::uint32_t ms) override;
    void Enter() override;
    void Leave() override;
    std::uint32_t GetNumViews() override;
    // The view, whatever the index.
    mw::Window* GetView(std::uint32_t index) override;

    // The overlay's rules first; what it leaves of A, B and the two top corners ends the
    // scene. Nothing once the scene's input is locked (it is being left). Always true.
    virtual bool HandleInput(const DebugSettingsView& view);

    DebugSettingsOverlay& GetOverlay() { return m_Overlay; }
    DebugSettingsView& GetSettingsView() { return m_View; }

private:
    DebugSettingsOverlay m_Overlay;
    DebugSettingsView m_View;
};

} // namespace mwfw

#endif
