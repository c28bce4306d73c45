#ifndef MWFW_DEBUGSETTINGSVIEW_H
#define MWFW_DEBUGSETTINGSVIEW_H

#include <cstdint>

#include "engine/screen/Window.h"

namespace mwfw {

class DebugSettingsScene;

// The settings scene's view: the window the scene manager opens and closes. It stands
// for the scene's overlay (drawing, opening, closing and state are the overlay's) and
// hands input to the scene.
class DebugSettingsView : public mw::Window {
    MW_DECLARE_RTTI
public:
    explicit DebugSettingsView(DebugSettingsScene& scene);
    ~DebugSettingsView() override;

    void Draw() override;
    void Open() override;
    void Close() override;
    std::uint32_t GetWindowState() override;
    bool HandleInput() override;

    DebugSettingsScene& GetScene() const { return m_Scene; }

private:
    DebugSettingsScene& m_Scene;
};

} // namespace mwfw

#endif
