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
    // By index, each listener called through a copy: a listener may add or remove
    // listeners and series, which moves the vectors, while it runs. A series added is
    // looked at in this update; a listener added is told from the next callback on.
    for (std::size_t k = 0; k < m_Keys.size(); ++k) {
        const std::uint32_t key = m_Keys[k];
        const std::uint32_t value = m_pAnimation->GetCallback(key);
        if (value == 0) continue;
        m_pAnimation->ClearPendingCallback(key);
        const std::size_t told = m_Listeners.size();
        for (std::size_t i = 0; i < told && i < m_Listeners.size(); ++i) {
            const Listener listener = m_Listeners[i];
            if (listener) listener(m_pAnimation, key, value);
        }
    }
}

} // namespace mwfw
