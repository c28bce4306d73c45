/*
 * Runs the player character that swims after the stylus, leaving steering, bobbing and the choice
 * of sequence to its idle state. The world passes input each frame through HandleInput; Update
 * plays a pending sound marker before the platformer's own update, and the two physics hooks
 * resize the interaction hull from the animation. Both hulls enter and leave their collision pools
 * together under one flag, and wall contacts come back through OnCollision. The walk speed, read
 * by the state as speed, dead zone and tolerance, is fixed at construction, while the halt watch
 * lives in the state and is controlled from here.
 */
#include "game/world/FreeMoving.h"

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/Settings.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/math/Rectangle.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/collision/CollisionPoolMap.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/PhysicsContext.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "framework/level/WallAgent.h"
#include "game/sound/SoundCategory.h"

namespace game {

MW_DEFINE_RTTI(game::FreeMoving, "FreeMoving", mwfw::PlatformerCharacter)

const PlayerSequence seqs[kPlayerSequenceCount] = {
    {"IdleR", mw::HashConst("IdleR")},           {"IdleToWalkR", mw::HashConst("IdleToWalkR")},
    {"WalkR", mw::HashConst("WalkR")},           {"WalkToIdleR", mw::HashConst("WalkToIdleR")},
    {"IdleL", mw::HashConst("IdleL")},           {"IdleToWalkL", mw::HashConst("IdleToWalkL")},
    {"WalkL", mw::HashConst("WalkL")},           {"WalkToIdleL", mw::HashConst("WalkToIdleL")},
    {"AboutFaceR", mw::HashConst("AboutFaceR")}, {"AboutFaceL", mw::HashConst("AboutFaceL")}};

const mw::FixedPoint FreeMoving::BlockSize(32);
// These two sizes hold for the interaction hull only until SetAuxHullsAndParticles first replaces
// them with the animation's rectangle.
const mw::FixedPoint FreeMoving::InteractionWidth(28);
const mw::FixedPoint FreeMoving::InteractionHeight(52);
// Constants here are initialised from top to bottom, so BlockSize must stay above this line and
// BaseWalkSpeed below it: 32 x 2 = 64, then (64 + 1) / 10 = 6.5.
const mw::FixedPoint FreeMoving::WalkDistance = FreeMoving::BlockSize * mw::FixedPoint(2);
const mw::FixedPoint FreeMoving::BaseWalkSpeed = (FreeMoving::WalkDistance + mw::FixedPoint(1)) / mw::FixedPoint(10);

namespace {

// Markers carry the hash of one of these names, not an index, so the order has no meaning and a
// new clip only needs its name added.
const char* const kMarkerClips[] = {"PENE0002", "PENE0003", "PEDO0002", "PEDO0003", "PENE0004", "PENE0005",
                                    "PEDO0004", "PEDO0005", "PEEV0004", "PEEV0005", "PEDO0001", "PENE0001"};

// The data pointer must be the FreeMoving pointer that InitRigs hands over. The class has two
// bases, so a pointer to one of them passed as void* could be cast back to the wrong address.
void BodyRigThunk(void* data, int hullIndex, const mw::CollisionInfo& info) {
    static_cast<FreeMoving*>(data)->OnBodyHit(hullIndex, info);
}

void PlayClip(const char* name, std::uint32_t category) {
    mw::SoundManager* sounds = mw::SoundManager::sm_pInstance;
    if (!sounds) return;
    // The category keeps its own copy.
    mw::StreamingSound clip(name, true);
    sounds->Play(&clip, category, true);
}

// A zero or negative value also falls back to 1, since a negative speed would turn the swim away
// from the touch and make the dead zone meaningless. A setting of 2 gives 2 x 6.5 = 13 units a
// step.
mw::FixedPoint SpeedMultiplier() {
    const mw::Settings* settings = mw::Settings::s_pSettings;
    const mw::FixedPoint multiplier = settings ? settings->GetRealValue(FreeMoving::kSpeedSetting) : mw::FixedPoint();
    // Without the setting (a stack that never registered it) the player still swims.
    return multiplier > mw::FixedPoint() ? multiplier : mw::FixedPoint(1);
}

} // namespace

// The idle state is built before m_WalkSpeed, following the member order in the class, so the
// state's constructor must not ask for the walk speed.
FreeMoving::FreeMoving(mw::ContextPool& pool, mw::TileAnimData* data)
    : PlatformerPlayer(pool, data),
      m_InteractionHull(&m_Particle, InteractionWidth, InteractionHeight, mw::FixedPoint(), mw::FixedPoint(1), nullptr,
                        this, mw::FixedPoint(1000)),
      m_InteractionNotifier(this, &mw::HullCallback<FreeMoving, &FreeMoving::OnInteractionCollision>),
      m_bInPhysicsEngine(false),
      m_IdleState(*this, mw::HashConst("Idle")),
      m_WalkSpeed(SpeedMultiplier() * BaseWalkSpeed),
      m_pLastBangPos(&m_OwnLastBangPos) {
    m_InteractionHull.AddNotifier(&m_InteractionNotifier);
}

FreeMoving::~FreeMoving() {
    // Only this class's removal takes both hulls out of their pools.
    Enable(false);
    // The notifier is declared after the hull and so is destroyed first; taking it off here keeps
    // the hull from holding a dead pointer.
    m_InteractionHull.RemoveNotifier(&m_InteractionNotifier);
}

void FreeMoving::Init() {
    SetAuxHullsAndParticles();
    mwfw::PlatformerCharacter::Init();
    Reset(GetPosition());
}

// Plays the right-facing idle directly rather than through PickAnimation, so the result does not
// depend on the sequence that was running.
void FreeMoving::Reset(const mw::Vector3& position) {
    m_LastKnownPosition = position;
    SetFlipOnFacing(false);
    SetAuxHullsAndParticles();
    if (!m_CollisionHull.IsEnabled()) {
        m_CollisionHull.SetEnabled(true);
        m_CollisionHull.m_bChanged = true;
    }
    // The idle state supplies the vertical speed of the bob; gravity would add to it and drag the
    // player towards the lower edge of the band.
    SetGravityOff(true);
    if (mw::Input* input = mw::Input::s_pInput) {
        if (mw::Controller* controller = input->GetController(mw::Input::s_Player1Controller)) controller->Clear();
    }
    if (m_pTileAnimation) m_pTileAnimation->Play(seqs[eIdleR].hash, 0);
    SetDirection(mwfw::Facing::eRight);
}

void FreeMoving::Update(std::uint32_t ms) {
    HandleCallbacks();
    mwfw::PlatformerCharacter::Update(ms);
}

void FreeMoving::HandleCallbacks() {
    if (!m_pAnimInfo) return;
    const std::uint32_t value = m_pAnimInfo->GetCallback(kSoundCallbackSeries);
    if (value == 0) return;
    // Cleared before the clip is started, so one marker is heard once and not again on the next
    // update.
    m_pAnimInfo->ClearPendingCallback(kSoundCallbackSeries);
    OnSoundFXCallback(value);
}

void FreeMoving::PrePhysics() {
    SetAuxHullsAndParticles();
    mwfw::PlatformerCharacter::PrePhysics();
}

void FreeMoving::PostPhysics() {
    mwfw::PlatformerCharacter::PostPhysics();
    SetAuxHullsAndParticles();
}

// Halves the rectangle's sides, so one 40 wide and 60 high gives half sizes of 20 and 30. Without
// an animation the hull keeps its last size. It runs before and after the physics step because the
// rectangle can change with the sequence.
void FreeMoving::SetAuxHullsAndParticles() {
    m_LastKnownPosition = m_Particle.m_CurrentPosition;
    if (!m_pTileAnimation) return;
    const mw::Rectangle rect =
        m_pTileAnimation->GetLocalRect(mw::Character::kCollisionSeries, -1, mw::CURRENT_SEQUENCE_HASH);
    m_InteractionHull.m_HalfWidth = (rect.right - rect.left) / mw::FixedPoint(2);
    m_InteractionHull.m_HalfHeight = (rect.bottom - rect.top) / mw::FixedPoint(2);
    m_InteractionHull.m_bChanged = true;
}

// Gives null when the scene has no physics context or no pool map, which is why adding and
// removing hulls test the result.
mw::CollisionPool* FreeMoving::GetPool(std::uint32_t hash) const {
    const mw::PhysicsContext* physics = m_Pool.m_pPhysicsContext;
    return (physics && physics->m_pCollisionPoolMap) ? physics->m_pCollisionPoolMap->GetPool(hash) : nullptr;
}

// The flag keeps a repeated call from adding the hulls twice; the base call is made either way.
// RemoveFromPhysicsEngine must name the same hulls and pools, or a pool would keep a pointer to a
// hull that is gone.
void FreeMoving::AddToPhysicsEngine() {
    if (!m_bInPhysicsEngine) {
        if (mw::CollisionPool* pool = GetPool(kCollisionPool)) pool->addHull(&m_CollisionHull);
        if (mw::CollisionPool* pool = GetPool(kInteractionPool)) pool->addHull(&m_InteractionHull);
        m_bInPhysicsEngine = true;
    }
    mw::Character::AddToPhysicsEngine();
}

void FreeMoving::RemoveFromPhysicsEngine() {
    if (m_bInPhysicsEngine) {
        if (mw::CollisionPool* pool = GetPool(kCollisionPool)) pool->removeHull(&m_CollisionHull);
        if (mw::CollisionPool* pool = GetPool(kInteractionPool)) pool->removeHull(&m_InteractionHull);
        m_bInPhysicsEngine = false;
    }
    mw::Character::RemoveFromPhysicsEngine();
}

void FreeMoving::InitializePhysics() {
    mwfw::PlatformerCharacter::InitializePhysics();
    // Set after the platformer's set-up so that this value stands: with no elasticity the player
    // does not bounce back off a wall.
    m_CollisionHull.m_Elasticity = mw::FixedPoint();
}

void FreeMoving::InitRigs() {
    m_BodyRig.Initialize(m_pAnimInfo, "Body", GetPool(kBodyPool), &BodyRigThunk, this, this);
}

void FreeMoving::UpdateRigs() { m_BodyRig.UpdateRig(mw::FixedPoint(), mw::FixedPoint(1)); }

void FreeMoving::OnBodyHit(int, const mw::CollisionInfo&) {}

void FreeMoving::OnInteractionCollision(const mw::CollisionInfo& info) {
    // Nothing reacts to the interaction hull in this title; the owner is only looked at.
    if (info.m_pOther && info.m_pOther->m_pOwner) (void)info.m_pOther->m_pOwner->GetTypeInfo();
}

void FreeMoving::OnCollision(const mw::CollisionInfo& info) {
    mw::RTTIBase* owner = info.m_pOther ? info.m_pOther->m_pOwner : nullptr;
    if (!owner || !m_CollisionHull.IsEnabled()) return;
    if (!mw::IsOfType<mwfw::WallAgent>(owner)) return;
    const mw::SoundManager* sounds = mw::SoundManager::sm_pInstance;
    // Returning here leaves the last position unchanged, so a bump masked by another effect can
    // still sound later at the same place. Marker clips play in this category too and mask it as
    // well.
    if (!sounds || sounds->IsPlaying(SoundCategory::eEffect)) return;
    const mw::Vector3 position = GetPosition();
    // This may be a place given through KeepLastBangIn, which must then outlive the player.
    mw::Vector3& lastBang = *m_pLastBangPos;
    // Both coordinates must match exactly for silence: after a bump at (96, 40), contact at (96,
    // 40) is quiet, but at (96, 41) it sounds again.
    if (position.x == lastBang.x && position.y == lastBang.y) return;
    PlayClip(kWallSound, SoundCategory::eEffect);
    lastBang = mw::Vector3(position.x, position.y, mw::FixedPoint());
}

void FreeMoving::OnSoundFXCallback(std::uint32_t soundHash) {
    const char* clip = kOtherMarkerClip;
    for (const char* name : kMarkerClips) {
        if (mw::HashString(name) == soundHash) {
            clip = name;
            break;
        }
    }
    PlayClip(clip, SoundCategory::eEffect);
}

// The machine is given the address of a member, so the player must not be moved or copied while it
// is registered. The id given to m_IdleState in the constructor must equal the one
// InitStateMachine starts with.
void FreeMoving::SetStateMachineStates() { m_StateMachine.AddStateIfAbsent(&m_IdleState); }

void FreeMoving::InitStateMachine() { m_StateMachine.InitStateMachine(mw::HashConst("Idle")); }

std::uint32_t FreeMoving::GetStateName() {
    const mw::StateBase* state = m_StateMachine.GetCurrentState();
    return state ? state->GetStateId() : 0;
}

void FreeMoving::HandleInput(mw::Controller& controller, bool hold) { m_IdleState.HandleInput(controller, hold); }

// Goes through CheckAndStop, so stopping a standing player does not restart its sequence.
void FreeMoving::Stop() { m_IdleState.CheckAndStop(); }

// Clears the flag alone, leaving velocity and sequence as they are; the halt watch stops advancing
// until the next stop.
void FreeMoving::ClearStop() { m_IdleState.ClearStop(); }

// Milliseconds added up by the state's OnUpdate, not read from a clock.
std::uint32_t FreeMoving::GetHaltTime() const { return m_IdleState.m_HaltWatch.m_Elapsed; }

void FreeMoving::RestartHaltTime() {
    mw::StopWatch& watch = m_IdleState.m_HaltWatch;
    watch.m_bPaused = false;
    watch.m_bRunning = true;
    watch.m_Elapsed = 0;
    watch.m_Updates = 0;
}

// Unlike RestartHaltTime this leaves a pause in force, so a paused watch goes back to 0 and stays
// there.
void FreeMoving::StartHaltTime() {
    mw::StopWatch& watch = m_IdleState.m_HaltWatch;
    watch.m_bRunning = true;
    watch.m_Elapsed = 0;
    watch.m_Updates = 0;
}

void FreeMoving::StopHaltTime() { m_IdleState.m_HaltWatch.Stop(); }

} // namespace game
