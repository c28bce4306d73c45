/*
 * Turns held buttons and touch drags into camera motion. Turning comes before moving, so moves
 * along the camera's own axes follow this frame's view. Look mode keeps its state as two summed
 * angles and rebuilds the rotation from them; free rotation turns the camera on from where it
 * stands. m_LastTouch carries a drag from one frame to the next.
 */
#include "framework/camera/FlyThroughDirector.h"

#include "engine/input/Buttons.h"
#include "engine/input/Controller.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/model/Camera3D.h"
#include "engine/screen/Screen.h"

namespace mwfw {

namespace {

const mw::Vector3 kXAxis(mw::FixedPoint(1), mw::FixedPoint(), mw::FixedPoint());
const mw::Vector3 kYAxis(mw::FixedPoint(), mw::FixedPoint(1), mw::FixedPoint());

} // namespace

FlyThroughDirector::FlyThroughDirector()
    : m_pScreen(nullptr), m_pController(nullptr), m_LastTouch(), m_MoveStep(1), m_TurnScale(1), m_Pitch(), m_Yaw(),
      m_bFreeRotation(false) {}

void FlyThroughDirector::HandleInput() {
    if (!m_pCamera) return;
    HandleRotationInput();
    HandleTranslationInput();
}

void FlyThroughDirector::HandleTranslationInput() {
    if (!m_pController || !m_pCamera) return;
    const std::uint32_t held = m_pController->m_Held;
    const bool world = (held & mw::BUTTON_LEFT_SHOULDER) != 0;
    const mw::FixedPoint s = m_MoveStep, o;
    struct Move {
        std::uint32_t button;
        mw::Vector3 d;
    };
    const Move moves[] = {
        {mw::BUTTON_DPAD_DOWN, mw::Vector3(o, o, s)},  {mw::BUTTON_DPAD_UP, mw::Vector3(o, o, -s)},
        {mw::BUTTON_DPAD_RIGHT, mw::Vector3(s, o, o)}, {mw::BUTTON_DPAD_LEFT, mw::Vector3(-s, o, o)},
        {mw::BUTTON_A, mw::Vector3(o, s, o)},          {mw::BUTTON_B, mw::Vector3(o, -s, o)},
    };
    // Each held button makes its own move, so up and right together shift the camera a full step
    // on both axes, and opposite buttons cancel.
    for (const Move& m : moves) {
        if (!(held & m.button)) continue;
        if (world) m_pCamera->MoveWorld(m.d);
        else m_pCamera->MoveLocal(m.d);
    }
}

void FlyThroughDirector::HandleRotationInput() {
    const mw::Screen::MultiTouchState* first = mw::FirstTouch(m_pScreen);
    if (!first || !m_pCamera) return;
    const mw::Screen::MultiTouchState& touch = *first;
    // A press only marks where the drag starts. Without the return, the delta would reach back to
    // the end of the last drag and the view would jump.
    if (touch.m_bPressed) {
        m_LastTouch = touch.m_LastPosition;
        return;
    }
    if (!touch.m_bDown || touch.m_LastPosition == m_LastTouch) return;
    mw::Vector2 delta = touch.m_LastPosition - m_LastTouch;
    delta *= m_TurnScale;
    m_LastTouch = touch.m_LastPosition;

    if (m_bFreeRotation) {
        if (delta.y != mw::FixedPoint()) m_pCamera->RotateLocal(mw::Quaternion(kXAxis, delta.y));
        if (delta.x != mw::FixedPoint()) m_pCamera->RotateLocal(mw::Quaternion(kYAxis, delta.x));
        return;
    }
    m_Pitch += delta.y;
    m_Yaw += delta.x;
    // The sum itself is clamped, so no drag is stored past the limit: 85 plus 10 stops at 90, and
    // 10 back gives 80 at once.
    if (m_Pitch > mw::FixedPoint(90)) m_Pitch = mw::FixedPoint(90);
    if (m_Pitch < mw::FixedPoint(-90)) m_Pitch = mw::FixedPoint(-90);
    // A turn of zero degrees clears the old rotation. The pitch must then come before the up
    // vector is read, as that vector is expressed in the pitched camera's axes.
    m_pCamera->SetRotation(mw::Quaternion(kXAxis, mw::FixedPoint()));
    m_pCamera->RotateLocal(mw::Quaternion(kXAxis, m_Pitch));
    // The world's up in the camera's own axes, so the yaw turns about it.
    const mw::Vector3 up = m_pCamera->m_Transformable.m_InverseMatrix.FastTransformNormal(kYAxis);
    m_pCamera->RotateLocal(mw::Quaternion(up, m_Yaw));
}

} // namespace mwfw
