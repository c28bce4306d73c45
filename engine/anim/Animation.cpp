/*
 * Default behaviour for drawables that override little: no hit is ever reported and the view is
 * ignored.
 */
#include "engine/anim/Animation.h"

#include "engine/gl/RenderBuffer2D.h"

namespace mw {

Animation::Animation() : m_Position(), m_bVisible(true) {}

Animation::~Animation() {}

void Animation::DrawBuffered(RenderBuffer2D& buffer) {
    buffer.Release();
    Draw();
}

bool Animation::IsOnScreen(const Rectangle&) const { return true; }

void Animation::DrawIfOnScreen(const Rectangle& view, RenderBuffer2D& buffer) {
    // The base IsOnScreen is always true, so unloading happens only for classes that override it.
    if (IsOnScreen(view)) DrawBuffered(buffer);
    else UnloadOffscreenResources();
}

bool Animation::HitTest(const Vector2&) const { return false; }

bool Animation::HitTestBounds(const Vector2&) const { return false; }

} // namespace mw
