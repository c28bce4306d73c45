#ifndef MWFW_VOLUME_H
#define MWFW_VOLUME_H

#include <cstdint>

#include "engine/agent/Entity.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Vector3.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/Particle.h"
#include "engine/physics/hulls/RectangleHull.h"

namespace mw {
struct CollisionInfo;
}

namespace mwfw {

// An invisible rectangular region of a level with a physics body: a particle at its
// centre and a rectangle hull in the collision pool named by its pool key, so other
// hulls collide with it or are told when they touch it. Enabling adds it to physics,
// disabling takes it out; deleting it takes it out too.
class Volume : public mw::Entity {
    MW_DECLARE_RTTI
public:
    static constexpr std::uint32_t kKeyWidth = 0x10A3B0A5u;  // "width"
    static constexpr std::uint32_t kKeyHeight = 0x01D688DEu; // "height"
    static constexpr std::uint32_t kKeyPool = 0x7C9C60DFu;   // "pool"
    static constexpr std::uint32_t kKeyFixed = 0x0F706335u;  // "fixed"

    Volume(mw::ContextPool& pool, std::uint32_t poolKey);
    // The hull's owner is the one given (the volume itself when null).
    Volume(mw::ContextPool& pool, std::uint32_t poolKey, mw::RTTIBase* owner);
    ~Volume() override;

    void Update(std::uint32_t ms) override;
    // "width", "height", "pool" (moves the hull to the new pool), "fixed" (then handed on,
    // so it reports the entity's answer), then the entity's keys.
    bool HandleAction(std::uint32_t key, std::uint32_t value) override;
    // Moves the particle with the position, keeping its velocity.
    void SetPosition(const mw::Vector3& position) override;
    mw::Vector3 GetPosition() const override;
    void AddToPhysicsEngine() override;
    void RemoveFromPhysicsEngine() override;

    virtual void SetWidth(mw::FixedPoint width);
    virtual void SetHeight(mw::FixedPoint height);
    virtual mw::FixedPoint GetWidth() const;
    virtual mw::FixedPoint GetHeight() const;
    virtual void OnCollision(const mw::CollisionInfo& info);
    // Only with a physics engine and a pool key.
    virtual void AddToPhysicsEngineManually();
    virtual void RemoveFromPhysicsEngineManually();

    bool IsInPhysics() const { return m_bInPhysics; }
    std::uint32_t GetPoolKey() const { return m_PoolKey; }
    mw::Particle& GetParticle() { return m_Particle; }
    mw::RectangleHull& GetHull() { return m_Hull; }

protected:
    mw::Particle m_Particle;
    mw::RectangleHull m_Hull;
    std::uint32_t m_PoolKey;
    mw::Vector3 m_Position;
    bool m_bInPhysics;
    mw::CollisionNotifier m_Notifier;

private:
    mw::CollisionPool* Pool() const;
};

} // namespace mwfw

#endif
