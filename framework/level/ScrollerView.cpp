/*
 * Joins the window interface to a scroller scene: updating advances the camera and then the
 * scene's backgrounds, while drawing and input go straight to the scene.
 */
#include "framework/level/ScrollerView.h"

#include "engine/agent/Character.h"
#include "engine/screen/ScreenManager.h"
#include "engine/view/Camera.h"
#include "framework/level/ScrollerScene.h"

namespace mwfw {

ScrollerView::ScrollerView(ScrollerScene& scene) : m_Scene(scene), m_pCamera(nullptr), m_pTracked(nullptr) {
    SetScreen(mw::ScreenManager::Get());
    m_pCamera = new mw::Camera();
}

ScrollerView::~ScrollerView() { delete m_pCamera; }

void ScrollerView::Update(std::uint32_t ms) {
    m_pCamera->Update(ms);
    // Runs after the camera's update, so the scene is handed a view whose camera has already
    // advanced this frame.
    m_Scene.UpdateBackgrounds(*this);
}

void ScrollerView::Draw() { m_Scene.Draw(*this); }

bool ScrollerView::HandleInput() { return m_Scene.HandleInput(*this); }

void ScrollerView::TrackCharacter(mw::Character* character) {
    m_pTracked = character;
    // The camera is given the address of the position, not a copy, so that address must stay valid
    // while it is tracked.
    if (character) m_pCamera->TrackToPosition(&character->GetPositionReference());
}

} // namespace mwfw
