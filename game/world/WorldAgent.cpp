/*
 * Implements the behaviour shared by the world's elements: level attributes arrive through
 * HandleAction, are stored and then passed to hooks a kind may override. Each Update delivers a
 * pending sound marker, runs the character and then the sequencer. The collision hull is entered
 * in the kind's own pool as well as wherever the base class puts it, with m_bHullInPool keeping
 * the two removals in step.
 */
#include "game/world/WorldAgent.h"

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/collision/CollisionPoolMap.h"
#include "engine/scene/AnimationContext.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/PhysicsContext.h"
#include "framework/level/PlatformerCharacterState.h"
#include "game/scenes/GameSceneManager.h"

namespace game {

WorldAgent::WorldAgent(mw::ContextPool& pool, mw::TileAnimData* data, std::uint32_t poolHash, bool hasLevel)
    : mwfw::PlatformerCharacter(pool, data),
      // The level data of the title always gives "d" and "r"; without them an element
      // draws at the front and shows on every level.
      m_Depth(0),
      m_LevelIndex(kEveryLevel),
      m_Type(0),
      m_Index(0),
      m_PoolHash(poolHash),
      m_bHasLevel(hasLevel),
      m_bHullInPool(false) {
    if (m_pTileAnimation) {
        m_pTileAnimation->SetAnchor(kOriginPoint);
        m_pTileAnimation->SetAnchorEnabled(true);
    }
}

WorldAgent::~WorldAgent() {
    // Queued steps go first, before the element is disabled and its base classes are torn down.
    m_Sequencer.Empty();
    // The character's own destructor can only reach its own removal, which would leave
    // this kind's hull behind in its pool.
    Enable(false);
}

void WorldAgent::Init() {
    mwfw::PlatformerCharacter::Init();
    // The base Init runs first, so that these settings have the last word.
    SetCollider(mw::Character::kCollisionSeries);
    SetGravityOff(true);
    m_Particle.m_bFixed = true;
}

void WorldAgent::Update(std::uint32_t ms) {
    HandleCallbacks();
    mwfw::PlatformerCharacter::Update(ms);
    m_Sequencer.Update(ms);
}

bool WorldAgent::HandleAction(std::uint32_t key, std::uint32_t value) {
    if (key == kKeyIndex) {
        m_Index = value;
        OnIndex(value);
        return true;
    }
    if (key == kKeyType) {
        m_Type = value;
        OnType(value);
        return true;
    }
    // Reported as handled so that the key goes no further.
    if (key == kKeyStyle) return true; // the style was chosen by the factory
    if (key == kKeyDepth) {
        // Whole units, 5 per step back: "d" 0 is depth 5.0. The value is a signed level
        // attribute; the product is formed wide so a wild value cannot overflow.
        const std::int64_t depth = 5 * (static_cast<std::int64_t>(static_cast<std::int32_t>(value)) + 1);
        // Examples: "d" 2 gives 15 and "d" -1 gives 0. The limit of 32767 is the largest whole
        // number a signed 16.16 value can hold.
        m_Depth = depth > 0x7FFF ? 0x7FFF : (depth < -0x7FFF ? -0x7FFF : static_cast<std::int32_t>(depth));
        if (m_pTileAnimation) m_pTileAnimation->SetDepth(mw::FixedPoint(m_Depth));
        return true;
    }
    // For a kind without levels, "r" falls through to the kind's own keys and then to the base
    // class.
    if (m_bHasLevel && key == kKeyLevel) {
        m_LevelIndex = static_cast<std::int32_t>(value);
        OnLevelIndex(m_LevelIndex);
        return true;
    }
    if (HandleKindAction(key, value)) return true;
    return mwfw::PlatformerCharacter::HandleAction(key, value);
}

mw::CollisionPool* WorldAgent::GetKindPool() const {
    const mw::PhysicsContext* physics = m_Pool.m_pPhysicsContext;
    return (physics && physics->m_pCollisionPoolMap) ? physics->m_pCollisionPoolMap->GetPool(m_PoolHash) : nullptr;
}

void WorldAgent::AddToPhysicsEngine() {
    mw::Character::AddToPhysicsEngine();
    // Guards against entering the hull twice. The flag is set only once a pool was found, so a
    // later call can still succeed after one that found none.
    if (m_bHullInPool) return;
    if (mw::CollisionPool* pool = GetKindPool()) {
        pool->addHull(&m_CollisionHull);
        m_bHullInPool = true;
    }
}

void WorldAgent::RemoveFromPhysicsEngine() {
    if (m_bHullInPool) {
        if (mw::CollisionPool* pool = GetKindPool()) pool->removeHull(&m_CollisionHull);
        // Cleared even when the pool can no longer be found, so a later add starts afresh.
        m_bHullInPool = false;
    }
    mw::Character::RemoveFromPhysicsEngine();
}

void WorldAgent::OnBodyHit(int, const mw::CollisionInfo&) {}

void WorldAgent::SetStateMachineStates() { m_StateMachine.AddStateIfAbsent(&GetIdleState()); }

void WorldAgent::InitStateMachine() { m_StateMachine.InitStateMachine(kIdleStateId); }

void WorldAgent::HandleCallbacks() {
    if (!m_pAnimInfo) return;
    const std::uint32_t value = m_pAnimInfo->GetCallback(kSoundCallbackSeries);
    if (value == 0) return;
    // Cleared before the hook runs, so one marker is delivered once; a value of 0 means none is
    // pending.
    m_pAnimInfo->ClearPendingCallback(kSoundCallbackSeries);
    OnSoundFXCallback(value);
}

bool WorldAgent::IsOnCurrentLevel(std::int32_t levelIndex) {
    if (levelIndex == kEveryLevel) return true;
    const GameSceneManager* scenes = GameSceneManager::Get();
    // Level index 2 matches a story level of 3. The sum is formed in 64 bits so the largest index
    // cannot overflow. Without a scene manager, only elements of every level show.
    return scenes && static_cast<std::int64_t>(levelIndex) + 1 == static_cast<std::int64_t>(scenes->Story().m_Level);
}

void WorldAgent::OnSoundFXCallback(std::uint32_t) {}
void WorldAgent::OnIndex(std::uint32_t) {}
void WorldAgent::OnType(std::uint32_t) {}
void WorldAgent::OnLevelIndex(std::int32_t) {}
bool WorldAgent::HandleKindAction(std::uint32_t, std::uint32_t) { return false; }

mw::AnimDataMap* WorldAgent::GetAnimDataMap() const {
    const mw::AnimationContext* context = m_Pool.m_pWorldAnimationContext;
    return context ? context->m_pAnimDataMap : nullptr;
}

void WorldAgent::ShowForCurrentLevel() {
    // Visibility is worked out at the moment of the call, so a change of story level shows only
    // after another call.
    if (m_pTileAnimation) m_pTileAnimation->SetVisible(IsOnCurrentLevel(m_LevelIndex));
}

} // namespace game
