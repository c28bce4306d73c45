#ifndef MWFW_SCROLLERVIEW_H
#define MWFW_SCROLLERVIEW_H

#include <cstdint>

#include "engine/screen/Window.h"

namespace mw {
class Camera;
class Character;
}

namespace mwfw {

class ScrollerScene;

// The side-scroller's window: owns the camera that looks at the level (the current
// camera once built), updates it and the backgrounds, and hands drawing and input to
// its scene.
class ScrollerView : public mw::Window {
public:
    explicit ScrollerView(ScrollerScene& scene);
    ~ScrollerView() override;

    void Update(std::uint32_t ms) override;
    void Draw() override;
    bool HandleInput() override;
    // The camera follows the character's position (null: stops nothing, only forgets).
    virtual void TrackCharacter(mw::Character* character);

    mw::Camera& GetCamera() const { return *m_pCamera; }
    mw::Character* GetTrackedCharacter() const { return m_pTracked; }
    ScrollerScene& GetScene() const { return m_Scene; }

private:
    ScrollerScene& m_Scene;
    mw::Camera* m_pCamera;
    mw::Character* m_pTracked;
};

} // namespace mwfw

#endif
