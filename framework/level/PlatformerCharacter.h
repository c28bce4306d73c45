#ifndef MWFW_PLATFORMERCHARACTER_H
#define MWFW_PLATFORMERCHARACTER_H

#include <cstdint>
#include <string>

#include "engine/agent/Character.h"
#include "engine/agent/StateMachine.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "framework/level/Facing.h"

namespace mw {
class Camera;
}

namespace mwfw {

class PlatformerCharacterState;

// Base of every character and prop of a side-scrolling level: a character with a state
// machine driven by its animation's callbacks, gravity, a facing that mirrors the sprite,
// a head position, health with damage and death, the arena-guard flag that keeps its
// arena from being done, and a resolve veto for platforms passable from below.
//
// Each frame: head position, the current state's update, the frame's sound callback
// then its state marker (each cleared before it is delivered), the animation's end, then
// gravity. A machine without a current state drops callbacks and animation ends.
class PlatformerCharacter : public mw::Character {
    MW_DECLARE_RTTI
public:
    static const mw::FixedPoint s_xHeadAdjustment;
    static constexpr std::uint32_t kKeyDir = 0x0B886A44u;             // "dir"
    static constexpr std::uint32_t kKeyGuard = 0x0F88B018u;           // "guard"
    static constexpr std::uint32_t kSoundCallbackSeries = 0x0451252Cu; // "SoundFX"
    static constexpr std::uint32_t kStateMarkerSeries = 0x3DBD58FBu;
    static const std::uint32_t kPassthroughPool;                      // "passthroughPlatform"

    PlatformerCharacter(mw::ContextPool& pool, mw::TileAnimData* data);
    ~PlatformerCharacter() override;

    // The character's Init, then the states are added and the first one entered.
    void Init() override;
    void Update(std::uint32_t ms) override;
    // "dir" and "guard", then the entity's keys.
    bool HandleAction(std::uint32_t key, std::uint32_t value) override;
    void PrePhysics() override;
    void PostPhysics() override;
    void InitializePhysics() override;

    virtual const mw::Vector2& GetHeadPosition();
    // Plays the group sound of that name in the category at volume 100.
    virtual bool PlayAttenuatedSound(const char* name, std::uint32_t category);
    virtual bool PlayAttenuatedSound(const std::string& name, std::uint32_t category);
    // Mirrors the sprite (when flip on facing is set) only when the facing changes.
    virtual void SetDirection(Facing::eFacing facing);
    virtual void SetMoveDirection(mw::Vector3& direction);
    virtual void SetMoveDirection(const mw::Vector3& direction);
    // False for a hit id already counted; otherwise flashes red, lowers the health (not
    // below 0) and dies at 0.
    virtual bool TakeDamage(int amount, mw::RTTIBase* source, unsigned int hitId);
    // The resolve veto: false lets the character through a "passthroughPlatform" hull it
    // did not come down onto from above.
    virtual bool OnPassthroughCollision(const mw::CollisionInfo& info);
    virtual bool IsArenaGuard() const;
    virtual void SetArenaGuard(bool guard);
    virtual void OnDamageHit(int value, const mw::CollisionInfo& info);
    virtual void OnBodyHit(int value, const mw::CollisionInfo& info);
    virtual void OnFeelerHit(int value, const mw::CollisionInfo& info);
    virtual void InitStateMachine();
    virtual void SetStateMachineStates();
    virtual void SwitchToState(std::uint32_t id);
    virtual void InitRigs();
    virtual void UpdateRigs();
    // Only a character given an extra id stops guarding its arena.
    virtual void Die(mw::RTTIBase* source);
    virtual std::uint32_t CalculateSoundVolumeAttenuation(const mw::Camera& camera, std::uint32_t volume);
    virtual void ApplyGravity();
    virtual void DispatchCallbacks();
    virtual void CalculateHeadPosition();
    virtual void StateCallback(std::uint32_t value);
    virtual void SoundCallback(std::uint32_t value);

    mw::StateMachine& GetStateMachine() { return m_StateMachine; }
    // The current state as a platformer state, or null.
    PlatformerCharacterState* GetCurrentState() const;
    std::int32_t GetHealth() const { return m_Health; }
    void SetHealth(std::int32_t health) { m_Health = health; }
    std::uint32_t GetLastHitId() const { return m_LastHitId; }
    Facing::eFacing GetFacing() const { return m_Facing; }
    const mw::Vector3& GetMoveDirection() const { return m_MoveDirection; }
    const mw::Vector2& GetGravity() const { return m_Gravity; }
    void SetGravity(const mw::Vector2& gravity) { m_Gravity = gravity; }
    bool IsGravityOff() const { return m_bGravityOff; }
    void SetGravityOff(bool off) { m_bGravityOff = off; }
    bool GetFlipOnFacing() const { return m_bFlipOnFacing; }
    void SetFlipOnFacing(bool flip) { m_bFlipOnFacing = flip; }
    void SetHeadPointKey(std::uint32_t key) { m_HeadPointKey = key; }
    // To be attached to a hull that passes through platforms from below.
    mw::ResolveHandler* GetPassthroughHandler() { return &m_PassthroughHandler; }

protected:
    mw::Vector2 m_Gravity;
    mw::StateMachine m_StateMachine;
    std::int32_t m_Health;
    std::uint32_t m_LastHitId;
    bool m_bArenaGuard;
    Facing::eFacing m_Facing;
    mw::Vector3 m_MoveDirection;
    std::uint32_t m_HeadPointKey;
    mw::ResolveHandler m_PassthroughHandler;
    mw::Vector2 m_HeadPosition;
    bool m_bGravityOff;
    bool m_bFlipOnFacing;
};

} // namespace mwfw

#endif
