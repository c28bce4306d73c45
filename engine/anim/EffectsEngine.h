#ifndef MW_EFFECTSENGINE_H
#define MW_EFFECTSENGINE_H

#include <cstdint>
#include <list>

namespace mw {

class Effect;

// Two lists of effects in ascending order key: effects added plainly belong to the engine
// and are deleted when they finish, when destroyed or with the engine; managed effects
// stay with their owner and are only referenced.
class EffectsEngine {
public:
    typedef std::list<Effect*> EffectList;

    EffectsEngine();
    virtual ~EffectsEngine();
    EffectsEngine(const EffectsEngine&) = delete;
    EffectsEngine& operator=(const EffectsEngine&) = delete;

    // Before the first entry with a greater key, so equal keys keep the order of adding.
    void AddEffect(Effect* effect);
    void AddEffectManaged(Effect* effect);
    // Takes the first entry for the effect out of its list without deleting it; an effect
    // that is not there leaves the list unchanged.
    void RemoveEffect(Effect* effect);
    void RemoveEffectManaged(Effect* effect);
    bool CanRemoveEffectManaged(Effect* effect) const;

    // Effects, then managed effects: update, and drop the ones that report finished
    // (deleting the engine's own). An effect may remove itself or others from its own
    // Update or Draw (and then delete them), add effects or destroy them all: the walk
    // goes on past what is still in the list, and a removed effect is not touched again.
    void Update(std::uint32_t ms);
    void Draw();
    // Deletes the engine's own effects and empties both lists.
    void DestroyEffects();

    // During Update and Draw a list also holds a null entry that marks the walk's place.
    const EffectList& GetEffects() const { return m_Effects; }
    const EffectList& GetManagedEffects() const { return m_ManagedEffects; }

private:
    static void Insert(EffectList& list, Effect* effect);
    static void Remove(EffectList& list, Effect* effect);
    void UpdateList(EffectList& list, std::uint32_t ms, bool owned);

    EffectList m_Effects;
    EffectList m_ManagedEffects;
    EffectList m_Marks; // spare nodes for the walks' place marks
};

} // namespace mw

#endif
