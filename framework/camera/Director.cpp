/*
 * The base director stores a borrowed camera pointer, null at first, and otherwise idles.
 */
#include "framework/camera/Director.h"

namespace mwfw {

Director::Director() : m_pCamera(nullptr) {}

Director::~Director() {}

void Director::HandleInput() {}

void Director::Update(std::uint32_t) {}

void Director::SetCamera(mw::Camera3D* camera) { m_pCamera = camera; }

} // namespace mwfw
