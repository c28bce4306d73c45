#include "framework/behaviour/AnimationListener.h"

#include <algorithm>

#include "engine/anim/TileAnimation.h"

namespace mwfw {

AnimationListener::AnimationListener(mw::TileAnimation* animation) : m_pAnimation(animation) {}

void AnimationListener::AddListener(const Listener& listener) { m_Listeners.push_back(listener); }

void AnimationListener::RemoveAllListeners() { m_Listeners.clear(); }

void AnimationListener::AddCallbackType(std::uint32_t key) { m_Keys.push_back(key); }

void AnimationListener::RemoveCallbackType(std::uint32_t key) {
    auto it = std::find(m_Keys.begin(), m_Keys.end(), key);
    if (it != m_Keys.end()) m_Keys.erase(it);
}

void AnimationListener::Update() {
    if (!m_pAnimation) return;
    for (std::uint32_t key : m_Keys) {
        const std::uint32_t value = m_pAnimation->GetCallback(key);
        if (value == 0) continue;
        m_pAnimation->ClearPendingCallback(key);
        for (const Listener& listener : m_Listeners) {
            if (listener) listener(m_pAnimation, key, value);
        }
    }
}

} // namespace mwfw
