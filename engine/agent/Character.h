#ifndef MW_CHARACTER_H
#define MW_CHARACTER_H

#include <cstdint>

#include "engine/agent/Entity.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/Particle.h"
#include "engine/physics/hulls/RectangleHull.h"

namespace mw {

class AnimInfo;
class TileAnimData;
class TileAnimation;
struct CollisionInfo;

// An entity drawn by a tile animation, with a Verlet particle for its body and a
// rectangle hull sized before every physics step from a rectangle series of its
// animation ("Collision" unless told otherwise). The animation's position is the
// character's; the particle follows the rectangle's centre, and after the step the
// character moves to wherever the particle went, keeping the offset between the two.
// A subclass that collides puts its hull into a pool of its own.
class Character : public Entity {
    MW_DECLARE_RTTI
public:
    static constexpr std::uint32_t kCollisionSeries = 0x5C651AB1u; // "Collision"
    static constexpr std::uint32_t kFeetSeries = 0x7C852D29u;      // "Feet"

    // The character owns the animation it creates from the data; the data stays the
    // caller's (usually the scene's anim data map).
    Character(ContextPool& pool, TileAnimData* data);
    // Detaches the character (the character-level operations) and deletes the animation.
    ~Character() override;

    void Init() override;
    void Update(std::uint32_t ms) override;
    void EnableImpl() override;
    void DisableImpl() override;
    Animation* GetAnimation() override;
    void SetPosition(const Vector3& position) override;
    Vector3 GetPosition() const override;
    void PrePhysics() override;
    void PostPhysics() override;
    void AddToPhysicsEngine() override;
    void RemoveFromPhysicsEngine() override;

    virtual TileAnimation* GetTileAnimation();
    virtual Vector3 GetPosition();
    // The animation's stored position, for a camera to follow.
    virtual const Vector3& GetPositionReference() const;
    virtual void SetPosition(const Vector2& position);
    virtual void SetDepth(FixedPoint depth);
    virtual FixedPoint GetDepth();
    virtual RectangleHull* GetCollisionHull();
    virtual const RectangleHull* GetCollisionHull() const;
    // Per step: current minus previous position of the particle.
    virtual Vector3 GetVelocity();
    virtual void SetVelocity(Vector3 velocity);
    virtual void SetVelocity(Vector2 velocity);
    // Keeps the z part.
    virtual void KillVelocity();
    virtual void OnCollision(const CollisionInfo& info);
    virtual void InitializePhysics();
    virtual void AddToAnimationEngine();
    virtual void RemoveFromAnimationEngine();
    virtual void SizeCollisionToAnimRect();

    void InitTileAnimation(TileAnimData* data);
    void UnloadTileAnimation();
    // Takes effect at the next SizeCollisionToAnimRect.
    void SetCollider(std::uint32_t rectSeries);
    // The point series the animation is anchored on.
    void SetRegistration(std::uint32_t pointSeries);

    std::uint32_t GetCollider() const { return m_Collider; }
    std::uint32_t GetRegistration() const { return m_Registration; }
    AnimInfo* GetAnimInfo() const { return m_pAnimInfo; }
    Particle& GetParticle() { return m_Particle; }
    const Particle& GetParticle() const { return m_Particle; }
    // From the hull's centre to the character's position.
    const Vector3& GetHullOffset() const { return m_HullOffset; }

protected:
    Particle m_Particle;
    RectangleHull m_CollisionHull;
    TileAnimation* m_pTileAnimation;
    AnimInfo* m_pAnimInfo;
    std::uint32_t m_Collider;
    std::uint32_t m_Registration;
    Vector3 m_HullOffset;
    CollisionNotifier m_Notifier;
    // Where the character is while it has no animation (its data could not be given).
    Vector3 m_PositionWithoutAnimation;

private:
    void ResetParticle();
};

} // namespace mw

#endif
