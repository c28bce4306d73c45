/*
 * Attaches the world scene's window to the screen manager's screen on construction and advances
 * its camera on each update.
 */
#include "framework/world/WorldSceneView.h"

#include "engine/screen/ScreenManager.h"

namespace mwfw {

WorldSceneView::WorldSceneView(WorldScene& scene) : m_Scene(scene), m_Unused(-1), m_Reserved(0) {
    SetScreen(mw::ScreenManager::Get());
}

WorldSceneView::~WorldSceneView() {}

void WorldSceneView::Update(std::uint32_t ms) { m_Camera.Update(ms); }

} // namespace mwfw
