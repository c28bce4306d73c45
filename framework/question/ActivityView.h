#ifndef MWFW_ACTIVITYVIEW_H
#define MWFW_ACTIVITYVIEW_H

#include "engine/screen/Window.h"
#include "engine/view/Camera.h"

namespace mwfw {

class ActivityScene;

// The window through which the window manager reaches an activity scene: it hands the
// frame's input and drawing to the scene. Its camera is centred on the screen, so that
// world and screen coordinates agree until an activity moves it. The scene is updated by
// the scene manager, not through its view.
class ActivityView : public mw::Window {
public:
    // On the screen manager's screen, at its whole-pixel size; the camera snapped to the
    // centre (integer halves of that size).
    explicit ActivityView(ActivityScene& scene);
    ~ActivityView() override;

    // The scene's Draw(view).
    void Draw() override;
    // The scene's HandleInput(view): true when the scene consumed the input.
    bool HandleInput() override;

    mw::Camera& GetCamera() { return m_Camera; }
    const mw::Camera& GetCamera() const { return m_Camera; }
    ActivityScene& GetScene() const { return *m_pScene; }

private:
    mw::Camera m_Camera;
    ActivityScene* m_pScene;
};

} // namespace mwfw

#endif
