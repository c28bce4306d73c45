#include "engine/anim/EffectsEngine.h"

#include <algorithm>

#include "engine/anim/Effect.h"

namespace mw {

EffectsEngine::EffectsEngine() {}

// The engine's own effects go with it; nothing else would ever delete them.
EffectsEngine::~EffectsEngine() { DestroyEffects(); }

void EffectsEngine::Insert(EffectList& list, Effect* effect) {
    if (!effect) return;
    EffectList::iterator it = list.begin();
    while (it != list.end() && (*it)->GetOrder() <= effect->GetOrder()) ++it;
    list.insert(it, effect);
}

void EffectsEngine::Remove(EffectList& list, Effect* effect) {
    const EffectList::iterator it = std::find(list.begin(), list.end(), effect);
    if (it != list.end()) list.erase(it);
}

void EffectsEngine::AddEffect(Effect* effect) { Insert(m_Effects, effect); }

void EffectsEngine::AddEffectManaged(Effect* effect) { Insert(m_ManagedEffects, effect); }

void EffectsEngine::RemoveEffect(Effect* effect) { Remove(m_Effects, effect); }

void EffectsEngine::RemoveEffectManaged(Effect* effect) { Remove(m_ManagedEffects, effect); }

bool EffectsEngine::CanRemoveEffectManaged(Effect* effect) const {
    return std::find(m_ManagedEffects.begin(), m_ManagedEffects.end(), effect) != m_ManagedEffects.end();
}

void EffectsEngine::UpdateList(EffectList& list, std::uint32_t ms, bool owned) {
    EffectList::iterator it = list.begin();
    while (it != list.end()) {
        Effect* effect = *it;
        effect->Update(ms);
        if (effect->IsFinished()) {
            it = list.erase(it);
            if (owned) delete effect;
        } else {
            ++it;
        }
    }
}

void EffectsEngine::Update(std::uint32_t ms) {
    UpdateList(m_Effects, ms, true);
    UpdateList(m_ManagedEffects, ms, false);
}

void EffectsEngine::Draw() {
    for (Effect* effect : m_Effects) {
        std::uint32_t value = 0;
        effect->Draw(value);
    }
    for (Effect* effect : m_ManagedEffects) {
        std::uint32_t value = 0;
        effect->Draw(value);
    }
}

void EffectsEngine::DestroyEffects() {
    for (Effect* effect : m_Effects) delete effect;
    m_Effects.clear();
    m_ManagedEffects.clear();
}

} // namespace mw
