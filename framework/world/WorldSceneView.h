#ifndef MWFW_WORLDSCENEVIEW_H
#define MWFW_WORLDSCENEVIEW_H

#include <cstdint>

#include "engine/screen/Window.h"
#include "engine/view/Camera.h"

namespace mwfw {

class WorldScene;

// The world scene's window: it keeps the camera up to date; drawing is the subclass's
// (usually the scene's Draw with this view).
class WorldSceneView : public mw::Window {
public:
    explicit WorldSceneView(WorldScene& scene);
    ~WorldSceneView() override;

    void Update(std::uint32_t ms) override;
    void Draw() override = 0;

    mw::Camera& GetCamera() { return m_Camera; }
    WorldScene& GetScene() const { return m_Scene; }

protected:
    WorldScene& m_Scene;
    std::int32_t m_Unused;
    mw::Camera m_Camera;
    std::uint32_t m_Reserved;
};

} // namespace mwfw

#endif
