/*
 * Forwards the window calls of the settings scene, the display side to the overlay and input to
 * the scene, which may end itself on it.
 */
#include "framework/scene/DebugSettingsView.h"

#include "framework/scene/DebugSettingsScene.h"

MW_DEFINE_RTTI(mwfw::DebugSettingsView, "DebugSettingsView", mw::Window)

namespace mwfw {

DebugSettingsView::DebugSettingsView(DebugSettingsScene& scene) : m_Scene(scene) {}

DebugSettingsView::~DebugSettingsView() {}

void DebugSettingsView::Draw() { m_Scene.GetOverlay().Draw(); }

void DebugSettingsView::Open() { m_Scene.GetOverlay().Open(); }

void DebugSettingsView::Close() { m_Scene.GetOverlay().Close(); }

// Open and Close reach only the overlay, so its state is the one the scene manager must see when
// it decides whether the view still needs closing.
std::uint32_t DebugSettingsView::GetWindowState() { return m_Scene.GetOverlay().GetWindowState(); }

bool DebugSettingsView::HandleInput() { return m_Scene.HandleInput(*this); }

} // namespace mwfw
