#include "engine/anim/AnimationEngine.h"

#include <GLES/gl.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationComparer.h"
#include "engine/gl/GLTexture.h"

namespace mw {

AnimationEngine::AnimationEngine()
    : m_bDepthTest(true), m_bAlphaTest(true),
      m_visibleBounds(FixedPoint(-1000), FixedPoint(-1000), FixedPoint(32000), FixedPoint(32000)) {}

AnimationEngine::~AnimationEngine() {}

void AnimationEngine::AddAnimation(Animation* animation) {
    // Whole-number key: the floor of the depth.
    const FixedPoint key = FixedPoint::FromRaw(animation->GetDepth().Raw() & ~0xFFFF);
    std::list<Animation*>::iterator it = m_Animations.begin();
    while (it != m_Animations.end() && !((*it)->GetDepth() > key)) ++it;
    m_Animations.insert(it, animation);
}

void AnimationEngine::RemoveAnimation(Animation* animation) {
    for (std::list<Animation*>::iterator it = m_Animations.begin(); it != m_Animations.end(); ++it) {
        if (*it == animation) {
            m_Animations.erase(it);
            return;
        }
    }
}

bool AnimationEngine::HasAnimation(Animation* animation) const {
    for (const Animation* a : m_Animations)
        if (a == animation) return true;
    return false;
}

void AnimationEngine::Sort() { m_Animations.sort(AnimationComparer()); }

void AnimationEngine::Update(std::uint32_t ms) {
    Sort();
    for (Animation* a : m_Animations) a->Update(ms);
}

void AnimationEngine::Draw() {
    if (m_bDepthTest) {
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (m_bAlphaTest) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFuncx(GL_GREATER, 655);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    glColor4x(0x10000, 0x10000, 0x10000, 0x10000);
    glDisable(GL_CULL_FACE);

    for (std::list<Animation*>::reverse_iterator it = m_Animations.rbegin(); it != m_Animations.rend(); ++it) {
        Animation* a = *it;
        if (!a->GetVisible()) continue;
        if (a->IsOnScreen(m_visibleBounds)) a->DrawBuffered(m_Batch);
        else a->UnloadOffscreenResources();
    }

    m_Batch.Flush();
    GLTexture::UnBind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
}

Animation* AnimationEngine::FindAnimation(const Vector2& point, bool useBounds) {
    Sort();
    for (Animation* a : m_Animations) {
        if (useBounds ? a->HitTestBounds(point) : a->HitTest(point)) return a;
    }
    return nullptr;
}

} // namespace mw
