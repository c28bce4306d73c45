#ifndef MW_SCENE_H
#define MW_SCENE_H

#include <cstdint>

#include "engine/core/EventSource.h"
#include "engine/core/RTTIBase.h"

namespace mw {

class AgentContext;
class AgentFactoryManager;
class AnimationContext;
class ContextPool;
class PhysicsContext;
class Window;

// What every scene offers the scene manager, which holds one current scene and drives it
// only through these operations: its view windows (view 0 is opened before Enter and
// closed before the scene is deleted), Enter, Play one script step later, Update every
// frame, LockInput then Leave when it is left, Pause and Resume. A scene ends by
// notifying its listeners (the manager), never by deleting itself. A scene whose input is
// locked is still updated and drawn. Scenes without agents keep the null contexts.
class Scene : public RTTIBase, public EventSource<Scene> {
    MW_DECLARE_RTTI
public:
    Scene();
    // Drops the listeners; deletes nothing else.
    virtual ~Scene();

    virtual void Update(std::uint32_t ms);
    virtual void Enter();
    virtual void Leave();
    virtual void Play();
    virtual void Pause();
    virtual void Resume();
    virtual bool IsPaused();
    virtual void LockInput();
    virtual void UnlockInput();
    virtual bool IsInputLocked();
    virtual AgentContext* GetAgentContext();
    virtual AnimationContext* GetAnimationContext();
    virtual PhysicsContext* GetPhysicsContext();
    virtual ContextPool* GetContextPool();
    virtual AgentFactoryManager* GetAgentFactoryManagerPtr();
    virtual std::uint32_t GetNumViews() = 0;
    virtual Window* GetView(std::uint32_t index) = 0;

protected:
    std::uint8_t m_bPaused;
    std::uint8_t m_bInputLocked;

private:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
};

} // namespace mw

#endif
