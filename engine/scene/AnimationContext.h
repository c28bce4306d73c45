#ifndef MW_ANIMATIONCONTEXT_H
#define MW_ANIMATIONCONTEXT_H

namespace mw {

class AnimDataMap;
class AnimationEngine;

// An animation engine of a scene (the world's or the overlay's) and the scene's cache of
// tile-animation data, as the scene hands them to its agents.
class AnimationContext {
public:
    AnimationContext() : m_pAnimationEngine(nullptr), m_pAnimDataMap(nullptr) {}
    AnimationContext(AnimationEngine* engine, AnimDataMap* dataMap) : m_pAnimationEngine(engine), m_pAnimDataMap(dataMap) {}

    AnimationEngine* m_pAnimationEngine;
    AnimDataMap* m_pAnimDataMap;
};

} // namespace mw

#endif
