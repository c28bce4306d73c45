/*
 * Passes drawing and input on to the cut-scene, which holds the animations and the script.
 */
#include "framework/scene/NisView.h"

#include "framework/scene/NisScene.h"

namespace mwfw {

NisView::NisView(NisScene& scene) : m_Scene(scene) {}

NisView::~NisView() {}

void NisView::Draw() { m_Scene.Draw(*this); }

bool NisView::HandleInput() { return m_Scene.HandleInput(*this); }

} // namespace mwfw
