#ifndef MWFW_FLYTHROUGHDIRECTOR_H
#define MWFW_FLYTHROUGHDIRECTOR_H

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"
#include "framework/camera/Director.h"

namespace mw {
class Controller;
class Screen;
}

namespace mwfw {

// Free flight. Dragging the screen's first touch turns the camera: in look mode (the
// default) by a yaw about the world's up and a pitch kept within -90 to 90 degrees, in
// free rotation about the camera's own axes. Held buttons move it by the move step each
// frame: the d-pad along the camera's own axes (down back, up forward, right, left), A up
// and B down; with the left shoulder held along the world's axes instead.
class FlyThroughDirector : public Director {
public:
    FlyThroughDirector();

    // Turning, then moving; nothing without a camera.
    void HandleInput() override;
    virtual void HandleRotationInput();
    virtual void HandleTranslationInput();

    mw::Screen* m_pScreen;
    mw::Controller* m_pController;
    mw::Vector2 m_LastTouch;
    mw::FixedPoint m_MoveStep;   // distance a held button moves per frame
    mw::FixedPoint m_TurnScale;  // degrees per virtual pixel dragged
    mw::FixedPoint m_Pitch;      // look mode, degrees
    mw::FixedPoint m_Yaw;        // look mode, degrees, not wrapped
    bool m_bFreeRotation;
};

} // namespace mwfw

#endif
