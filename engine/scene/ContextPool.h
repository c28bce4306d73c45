#ifndef MW_CONTEXTPOOL_H
#define MW_CONTEXTPOOL_H

#include <cstdint>

namespace mw {

class AgentContext;
class AnimationContext;
class PhysicsContext;
class Scene;

// What a scene hands every agent it creates: the scene and its contexts. The pool and
// the contexts it points to are members of the scene that fills it and live as long as
// the scene; each agent keeps a reference to the pool for its whole life.
class ContextPool {
public:
    ContextPool()
        : m_bFilled(0), m_pScene(nullptr), m_pWorldAnimationContext(nullptr), m_pOverlayAnimationContext(nullptr),
          m_pPhysicsContext(nullptr), m_pAgentContext(nullptr) {}

    // Set by the side-scroller when it fills the pool; nothing reads it.
    std::uint8_t m_bFilled;
    Scene* m_pScene;
    AnimationContext* m_pWorldAnimationContext;
    AnimationContext* m_pOverlayAnimationContext;
    PhysicsContext* m_pPhysicsContext;
    AgentContext* m_pAgentContext;
};

} // namespace mw

#endif
