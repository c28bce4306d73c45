#include "engine/anim/EffectsEngine.h"

#include <algorithm>

#include "engine/anim/Effect.h"

namespace mw {

EffectsEngine::EffectsEngine() {}

// The engine's own effects go with it; nothing else would ever delete them.
EffectsEngine::~EffectsEngine() { DestroyEffects(); }

void EffectsEngine::Insert(EffectList& list, Effect* effect) {
    if (!effect) return;
    // A walk's place mark (a null entry) is passed over.
    EffectList::iterator it = list.begin();
    while (it != list.end() && (!*it || (*it)->GetOrder() <= effect->GetOrder())) ++it;
    list.insert(it, effect);
}

void EffectsEngine::Remove(EffectList& list, Effect* effect) {
    if (!effect) return;
    const EffectList::iterator it = std::find(list.begin(), list.end(), effect);
    if (it != list.end()) list.erase(it);
}

void EffectsEngine::AddEffect(Effect* effect) { Insert(m_Effects, effect); }

void EffectsEngine::AddEffectManaged(Effect* effect) { Insert(m_ManagedEffects, effect); }

void EffectsEngine::RemoveEffect(Effect* effect) { Remove(m_Effects, effect); }

void EffectsEngine::RemoveEffectManaged(Effect* effect) { Remove(m_ManagedEffects, effect); }

bool EffectsEngine::CanRemoveEffectManaged(Effect* effect) const {
    return effect && std::find(m_ManagedEffects.begin(), m_ManagedEffects.end(), effect) != m_ManagedEffects.end();
}

namespace {

// Runs run(effect) on every effect of the list in order; then, for an effect still in its
// place, drops it when finished(effect) says so (deleting it when owned). A null mark
// after the effect being run holds the walk's place, as the window manager's update
// does: the effect may take itself or any other out of the list (and delete it), add
// effects or destroy them all, and the walk goes on from the mark. The mark's node is
// borrowed from spares (a walk inside a walk takes a second one), so walks allocate nothing
// once warm.
template <typename Run, typename Finished>
void Walk(EffectsEngine::EffectList& list, EffectsEngine::EffectList& spares, Run run, Finished finished, bool owned) {
    if (spares.empty()) spares.push_back(nullptr);
    EffectsEngine::EffectList mark;
    mark.splice(mark.begin(), spares, spares.begin());
    const EffectsEngine::EffectList::iterator place = mark.begin();
    EffectsEngine::EffectList::iterator it = list.begin();
    while (it != list.end()) {
        Effect* effect = *it;
        if (!effect) {
            ++it;
            continue;
        }
        list.splice(std::next(it), mark, place);
        run(effect);
        // The entry just before the mark is the effect's own while it stays in place; once
        // out of the list it is no longer the engine's to ask or delete.
        if (place != list.begin()) {
            const EffectsEngine::EffectList::iterator self = std::prev(place);
            if (*self == effect && finished(effect)) {
                list.erase(self);
                if (owned) delete effect;
            }
        }
        it = std::next(place);
        mark.splice(mark.begin(), list, place);
    }
    spares.splice(spares.begin(), mark);
}

} // namespace

void EffectsEngine::UpdateList(EffectList& list, std::uint32_t ms, bool owned) {
    Walk(list, m_Marks, [ms](Effect* effect) { effect->Update(ms); }, [](Effect* effect) { return effect->IsFinished(); },
         owned);
}

void EffectsEngine::Update(std::uint32_t ms) {
    UpdateList(m_Effects, ms, true);
    UpdateList(m_ManagedEffects, ms, false);
}

void EffectsEngine::Draw() {
    const auto draw = [](Effect* effect) {
        std::uint32_t value = 0;
        effect->Draw(value);
    };
    const auto never = [](Effect*) { return false; };
    Walk(m_Effects, m_Marks, draw, never, false);
    Walk(m_ManagedEffects, m_Marks, draw, never, false);
}

void EffectsEngine::DestroyEffects() {
    // Taken out of the lists before any is deleted, so a destructor that removes an effect
    // finds the lists settled; a walk's mark stays where it is.
    EffectList doomed;
    for (EffectList::iterator it = m_Effects.begin(); it != m_Effects.end();) {
        if (*it) doomed.splice(doomed.end(), m_Effects, it++);
        else ++it;
    }
    m_ManagedEffects.remove_if([](const Effect* effect) { return effect != nullptr; });
    for (Effect* effect : doomed) delete effect;
}

} // namespace mw
