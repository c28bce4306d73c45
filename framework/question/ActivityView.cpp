/*
 * Passes the window's drawing and input to its scene, handing over itself so the scene can use the
 * camera.
 */
#include "framework/question/ActivityView.h"

#include "engine/math/Vector3.h"
#include "engine/screen/ScreenManager.h"
#include "framework/question/ActivityScene.h"

namespace mwfw {

ActivityView::ActivityView(ActivityScene& scene) : m_pScene(&scene) {
    SetScreen(mw::ScreenManager::Get());
    const mw::Vector2 size = ActivityScene::GetScreenSize();
    // The view covers the whole screen.
    m_Size = size;
    // The halves are whole numbers: a width of 401 puts the centre at x = 200.
    m_Camera.SnapToPosition(mw::Vector3(mw::FixedPoint(size.x.ToInt() / 2), mw::FixedPoint(size.y.ToInt() / 2),
                                        mw::FixedPoint()));
}

ActivityView::~ActivityView() {}

void ActivityView::Draw() { m_pScene->Draw(*this); }

bool ActivityView::HandleInput() { return m_pScene->HandleInput(*this); }

} // namespace mwfw
