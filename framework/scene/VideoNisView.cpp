/*
 * Passes drawing and input to the scene through a stored reference, so the scene must outlive the
 * view.
 */
#include "framework/scene/VideoNisView.h"

#include "framework/scene/VideoNisScene.h"

namespace mwfw {

VideoNisView::VideoNisView(VideoNisScene& scene) : m_Scene(scene) {}

VideoNisView::~VideoNisView() {}

void VideoNisView::Draw() { m_Scene.Draw(*this); }

bool VideoNisView::HandleInput() { return m_Scene.HandleInput(*this); }

} // namespace mwfw
