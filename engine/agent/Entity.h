#ifndef MW_ENTITY_H
#define MW_ENTITY_H

#include <cstdint>

#include "engine/agent/Agent.h"
#include "engine/math/Vector3.h"

namespace mw {

class Animation;

// An agent with a place in the world, optionally drawn by an animation, with hooks the
// scene calls around each physics step. Enabling adds it to physics, disabling takes it
// out (both empty here).
class Entity : public Agent {
    MW_DECLARE_RTTI
public:
    static constexpr std::uint32_t kKeyExtraId = 0x0B88A75Au;

    explicit Entity(ContextPool& pool);
    ~Entity() override;

    void EnableImpl() override;
    void DisableImpl() override;
    // The extra-id key, then the agent's keys.
    bool HandleAction(std::uint32_t key, std::uint32_t value) override;

    virtual Animation* GetAnimation();
    virtual void SetPosition(const Vector3& position) = 0;
    virtual Vector3 GetPosition() const = 0;
    virtual void PrePhysics();
    virtual void PostPhysics();
    virtual void AddToPhysicsEngine();
    virtual void RemoveFromPhysicsEngine();
};

} // namespace mw

#endif
