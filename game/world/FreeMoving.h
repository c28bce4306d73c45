#ifndef GAME_FREEMOVING_H
#define GAME_FREEMOVING_H

#include <cstdint>

#include "engine/core/EventSource.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Vector3.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/collision/CollisionRig.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "game/world/FreeMovingIdleState.h"
#include "game/world/PlatformerPlayer.h"

namespace mw {
class TileAnimation;
}

namespace game {

// The player's ten sequences, named and hashed in advance. R faces right, L left;
// "AboutFaceR" turns from right to left and "AboutFaceL" from left to right.
struct PlayerSequence {
    const char* name;
    std::uint32_t hash;
};
enum PlayerSequenceIndex {
    eIdleR, eIdleToWalkR, eWalkR, eWalkToIdleR, eIdleL, eIdleToWalkL, eWalkL, eWalkToIdleL, eAboutFaceR, eAboutFaceL,
    kPlayerSequenceCount
};
extern const PlayerSequence seqs[kPlayerSequenceCount];

// The character the child steers through the world with the stylus (Quon or Pirra). It
// swims left and right to the point touched with start, walk, stop and about-face
// sequences for each facing (never mirrored), bobs gently, bumps at walls with a sound,
// and plays the clips its animation's markers name. Its collision hull collides with the
// level's walls; a second hull on the same particle, sized from the animation's
// "Collision" rectangle, lies in the interaction pool, and the "Body" rectangles of its
// animation follow it in the body pool.
//
// The walk speed, also the stylus dead zone and the arrival tolerance, is the setting
// kSpeedSetting x BaseWalkSpeed (6.5 units a physics step), taken at each construction (so
// a change of the setting counts from the next entry into the world).
class FreeMoving : public PlatformerPlayer, public mw::EventSource<FreeMoving> {
    MW_DECLARE_RTTI
public:
    static const mw::FixedPoint BlockSize;
    static const mw::FixedPoint InteractionWidth;
    static const mw::FixedPoint InteractionHeight;
    static const mw::FixedPoint WalkDistance;
    // The walk speed at a multiplier of 1: (WalkDistance + 1) / 10.
    static const mw::FixedPoint BaseWalkSpeed;
    // The debug setting (1.0 to 3.0) that multiplies the walk speed; the title registers it.
    static constexpr const char* kSpeedSetting = "Set Speed Multiplier";

    static constexpr std::uint32_t kCollisionPool = mw::HashConst("PlayerCollision");
    static constexpr std::uint32_t kInteractionPool = mw::HashConst("PlayerInteraction");
    static constexpr std::uint32_t kBodyPool = mw::HashConst("PlayerBody");
    static constexpr const char* kWallSound = "SFX_Limit";
    static constexpr const char* kOtherMarkerClip = "PEEV0001";

    FreeMoving(mw::ContextPool& pool, mw::TileAnimData* data);
    ~FreeMoving() override;

    // Hulls sized, the platformer's Init (the idle state entered), then Reset where it is.
    void Init() override;
    // Markers, then the platformer's update (the state's steering and band).
    void Update(std::uint32_t ms) override;
    void PrePhysics() override;
    void PostPhysics() override;
    void AddToPhysicsEngine() override;
    void RemoveFromPhysicsEngine() override;
    // The wall bump: "SFX_Limit" once per position touched, unless an effect is playing.
    void OnCollision(const mw::CollisionInfo& info) override;
    void InitializePhysics() override;
    void OnBodyHit(int value, const mw::CollisionInfo& info) override;
    void InitStateMachine() override;
    void SetStateMachineStates() override;
    void InitRigs() override;
    void UpdateRigs() override;
    virtual std::uint32_t GetStateName();
    // The clip a marker of the animation names (an unknown value plays "PEEV0001").
    virtual void OnSoundFXCallback(std::uint32_t soundHash);

    using PlatformerPlayer::HandleInput;
    // Once a frame from the world: steering, or with hold a stop.
    void HandleInput(mw::Controller& controller, bool hold);
    void Stop();
    void ClearStop();
    std::uint32_t GetHaltTime() const;
    void RestartHaltTime();
    void StartHaltTime();
    void StopHaltTime();
    bool IsRightFacing() const { return static_cast<int>(m_Facing) >= 0; }
    int GetIntDirection() const { return static_cast<int>(m_Facing); }
    mw::TileAnimation* GetTileAnim() { return m_pTileAnimation; }

    // Back to standing right on the idle at that position, the controller's held buttons
    // forgotten.
    void Reset(const mw::Vector3& position);
    // The interaction hull takes the animation's current "Collision" rectangle.
    void SetAuxHullsAndParticles();
    void HandleCallbacks();
    void OnInteractionCollision(const mw::CollisionInfo& info);

    FreeMovingIdleState& GetIdleState() { return m_IdleState; }
    mw::RectangleHull& GetInteractionHull() { return m_InteractionHull; }
    mw::CollisionRig& GetBodyRig() { return m_BodyRig; }
    bool IsInPhysicsEngine() const { return m_bInPhysicsEngine; }
    // Taken from the setting when the player is made.
    mw::FixedPoint GetWalkSpeed() const { return m_WalkSpeed; }
    // The position whose wall bump was last heard: the player's own until the world gives
    // it the place that keeps it for the whole run.
    const mw::Vector3& GetLastBangPosition() const { return *m_pLastBangPos; }
    void KeepLastBangIn(mw::Vector3& place) { m_pLastBangPos = &place; }

private:
    mw::CollisionPool* GetPool(std::uint32_t hash) const;

    mw::RectangleHull m_InteractionHull;
    mw::CollisionNotifier m_InteractionNotifier;
    mw::CollisionRig m_BodyRig;
    bool m_bInPhysicsEngine;
    FreeMovingIdleState m_IdleState;
    mw::Vector3 m_LastKnownPosition;
    mw::FixedPoint m_WalkSpeed;
    mw::Vector3 m_OwnLastBangPos;
    mw::Vector3* m_pLastBangPos;
};

} // namespace game

#endif
