/*
 * Hands out one stored window pointer as the scene's view; it is null until SetView is called.
 */
#include "framework/scene/SimpleScene.h"

namespace mwfw {

SimpleScene::SimpleScene() : m_pView(nullptr) {}

SimpleScene::~SimpleScene() {}

std::uint32_t SimpleScene::GetNumViews() { return 1; }

mw::Window* SimpleScene::GetView(std::uint32_t) { return m_pView; }

mw::Window* SimpleScene::SetView(mw::Window* window) {
    m_pView = window;
    return window;
}

} // namespace mwfw
