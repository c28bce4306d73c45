/*
 * Runs one side-scrolling character per frame and turns its animation's events into calls on its
 * current state. Update drives the state machine, delivers pending callbacks and the animation's
 * end to whichever platformer state is current, then adds gravity to the particle's force for the
 * physics steps to use. Damage and the resolve veto for platforms come in from outside that cycle.
 * Many virtual methods have empty bodies here, so a subclass supplies the states, the rigs and the
 * hit reactions.
 */
#include "framework/level/PlatformerCharacter.h"

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/physics/hulls/AbstractHull.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/collision/CollisionPoolMap.h"
#include "engine/physics/Particle.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/PhysicsContext.h"
#include "engine/sound/SoundManager.h"
#include "framework/level/PlatformerCharacterState.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::PlatformerCharacter, "PlatformerCharacter", mw::Character)

const mw::FixedPoint PlatformerCharacter::s_xHeadAdjustment(8);
// The key OnPassthroughCollision looks the platform pool up by; with no pool under it, the veto
// lets each contact resolve.
const std::uint32_t PlatformerCharacter::kPassthroughPool = mw::HashConst("passthroughPlatform");

namespace {

// Bridges a plain function pointer to the virtual method. The constructor pairs it with its own
// this pointer, so the cast back is to the type that was stored, and a subclass override is still
// reached.
bool PassthroughThunk(void* object, mw::CollisionInfo* info) {
    return static_cast<PlatformerCharacter*>(object)->OnPassthroughCollision(*info);
}

mw::FixedPoint Half(mw::FixedPoint v) { return v / mw::FixedPoint(2); }

} // namespace

// Raw 0xCCCC is just under 0.8, on the scale where 0x3333 is a fifth. The last hit id starts at
// 0xFFFFFFFF, so a first hit must carry some other id to count. A head point key of 0 means that
// no animation point is used.
PlatformerCharacter::PlatformerCharacter(mw::ContextPool& pool, mw::TileAnimData* data)
    : mw::Character(pool, data),
      m_Gravity(mw::FixedPoint(), mw::FixedPoint::FromRaw(0xCCCC)),
      m_Health(10),
      m_LastHitId(0xFFFFFFFFu),
      m_bArenaGuard(false),
      m_Facing(Facing::eRight),
      m_MoveDirection(mw::FixedPoint(1), mw::FixedPoint(), mw::FixedPoint()),
      m_HeadPointKey(0),
      m_PassthroughHandler(this, &PassthroughThunk),
      m_HeadPosition(mw::FixedPoint(-1), mw::FixedPoint(-1)),
      m_bGravityOff(false),
      m_bFlipOnFacing(true) {}

PlatformerCharacter::~PlatformerCharacter() {}

void PlatformerCharacter::Init() {
    mw::Character::Init();
    SetStateMachineStates();
    InitStateMachine();
}

void PlatformerCharacter::Update(std::uint32_t ms) {
    CalculateHeadPosition();
    m_StateMachine.Update(ms);
    // The current state is looked up afresh for each delivery, so after a switch the callbacks and
    // the animation's end go to the state that is current by then.
    DispatchCallbacks();
    if (m_pTileAnimation && m_pTileAnimation->IsAnimEnded()) {
        if (PlatformerCharacterState* state = GetCurrentState()) state->OnAnimEnd();
    }
    if (!m_bGravityOff) ApplyGravity();
}

bool PlatformerCharacter::HandleAction(std::uint32_t key, std::uint32_t value) {
    if (key == kKeyDir) {
        // A value of 1 faces right; any other value, 0 included, faces left.
        SetDirection(value == 1 ? Facing::eRight : Facing::eLeft);
        return true;
    }
    if (key == kKeyGuard) {
        SetArenaGuard(value != 0);
        return true;
    }
    return mw::Entity::HandleAction(key, value);
}

void PlatformerCharacter::PrePhysics() {
    UpdateRigs();
    mw::Character::PrePhysics();
}

void PlatformerCharacter::PostPhysics() {
    UpdateRigs();
    mw::Character::PostPhysics();
}

void PlatformerCharacter::InitializePhysics() {
    mw::Character::InitializePhysics();
    InitRigs();
}

const mw::Vector2& PlatformerCharacter::GetHeadPosition() { return m_HeadPosition; }

bool PlatformerCharacter::PlayAttenuatedSound(const char* name, std::uint32_t category) {
    // Answers false without a sound manager or a name, so callers need no check of their own.
    mw::SoundManager* manager = mw::SoundManager::sm_pInstance;
    return manager && name && manager->PlayFromGroup(name, category, 100);
}

bool PlatformerCharacter::PlayAttenuatedSound(const std::string& name, std::uint32_t category) {
    return PlayAttenuatedSound(name.c_str(), category);
}

void PlatformerCharacter::SetDirection(Facing::eFacing facing) {
    // The sprite is mirrored only past this test. Turning flip on facing on later, or gaining an
    // animation later, leaves the sprite as it is until the facing next changes.
    if (facing == m_Facing) return;
    m_Facing = facing;
    if (m_bFlipOnFacing && m_pTileAnimation) m_pTileAnimation->SetHFlip(facing == Facing::eLeft);
}

void PlatformerCharacter::SetMoveDirection(mw::Vector3& direction) { m_MoveDirection = direction; }

void PlatformerCharacter::SetMoveDirection(const mw::Vector3& direction) { m_MoveDirection = direction; }

bool PlatformerCharacter::TakeDamage(int amount, mw::RTTIBase* source, unsigned int hitId) {
    // One hit counts once however many frames it touches.
    if (hitId == m_LastHitId) return false;
    // Only the latest id is kept: hits 7, 7, 8, 7 count three times, because 8 has replaced 7 by
    // the last one.
    m_LastHitId = hitId;
    if (m_pTileAnimation) {
        const mw::FixedPoint fifth = mw::FixedPoint::FromRaw(0x3333);
        m_pTileAnimation->ModulateColor(mw::Vector3(mw::FixedPoint(1), fifth, fifth),
                                        mw::Vector3(mw::FixedPoint(1), mw::FixedPoint(1), mw::FixedPoint(1)), 400);
    }
    // The subtraction is done in 64 bits so that a large amount cannot wrap round to a positive
    // health. From 10, an amount of 3 leaves 7, and 15 gives -5, which is stored as 0.
    const std::int64_t health = static_cast<std::int64_t>(m_Health) - amount;
    m_Health = health < 0 ? 0 : static_cast<std::int32_t>(health);
    // A new hit id on a character already at 0 comes here again, so an override of Die must cope
    // with repeated calls.
    if (m_Health == 0) Die(source);
    return true;
}

// True keeps the contact and false drops it. Y grows downwards, so a top is the centre less half
// the height. Take a platform at y 100, 10 high: its top is 95. A character 40 high at y 80 has
// its bottom at 100, 5 units in. If it last moved freely at y 70, its bottom was at 90, above the
// top, and it lands; from y 90 the bottom was at 110, and it passes through.
bool PlatformerCharacter::OnPassthroughCollision(const mw::CollisionInfo& info) {
    const mw::PhysicsContext* physics = m_Pool.m_pPhysicsContext;
    mw::CollisionPool* platforms = (physics && physics->m_pCollisionPoolMap)
                                       ? physics->m_pCollisionPoolMap->GetPool(kPassthroughPool)
                                       : nullptr;
    // Walls and other pools are not this veto's business, so their contacts resolve as usual.
    if (!platforms || info.m_pOtherPool != platforms || !info.m_pOther || !info.m_pSelf) return true;
    const mw::FixedPoint platformTop = info.m_pOther->getPosition().y - Half(info.m_pOther->GetHeight());
    const mw::FixedPoint halfHeight = Half(info.m_pSelf->GetHeight());
    const mw::FixedPoint bottom = info.m_pSelf->getPosition().y + halfHeight;
    // Less than one unit of overlap always resolves, whatever the last free position was.
    if (bottom - platformTop < mw::FixedPoint(1)) return true;
    // Lands only when it was above the platform's top when it last moved freely.
    const mw::Particle* particle = info.m_pSelf->m_pParticle;
    if (!particle) return true;
    return platformTop >= particle->m_LastFreePosition.y + halfHeight;
}

bool PlatformerCharacter::IsArenaGuard() const { return m_bArenaGuard; }
void PlatformerCharacter::SetArenaGuard(bool guard) { m_bArenaGuard = guard; }
void PlatformerCharacter::OnDamageHit(int, const mw::CollisionInfo&) {}
void PlatformerCharacter::OnBodyHit(int, const mw::CollisionInfo&) {}
void PlatformerCharacter::OnFeelerHit(int, const mw::CollisionInfo&) {}
void PlatformerCharacter::InitStateMachine() {}
void PlatformerCharacter::SetStateMachineStates() {}
void PlatformerCharacter::SwitchToState(std::uint32_t id) { m_StateMachine.SwitchToState(id); }
void PlatformerCharacter::InitRigs() {}
void PlatformerCharacter::UpdateRigs() {}

void PlatformerCharacter::Die(mw::RTTIBase*) {
    // 0xFFFFFFFF stands for no extra id. Such a character keeps its guard flag when it dies, and
    // nothing else happens to it here.
    if (m_ExtraId == 0xFFFFFFFFu) return;
    SetArenaGuard(false);
}

std::uint32_t PlatformerCharacter::CalculateSoundVolumeAttenuation(const mw::Camera&, std::uint32_t volume) {
    return volume;
}

void PlatformerCharacter::ApplyGravity() {
    // This adds to the accumulator instead of setting it, so forces already gathered for the frame
    // are kept.
    m_Particle.m_ForceAccumulator += mw::Vector3(m_Gravity.x, m_Gravity.y, mw::FixedPoint());
}

void PlatformerCharacter::DispatchCallbacks() {
    if (!m_pAnimInfo) return;
    // Zero means that nothing is pending, so a callback whose value is 0 is never delivered.
    // Clearing before the call means that a callback raised by the handler itself is not wiped
    // afterwards.
    std::uint32_t value = m_pAnimInfo->GetCallback(kSoundCallbackSeries);
    if (value != 0) {
        m_pAnimInfo->ClearPendingCallback(kSoundCallbackSeries);
        SoundCallback(value);
    }
    value = m_pAnimInfo->GetCallback(kStateMarkerSeries);
    if (value != 0) {
        m_pAnimInfo->ClearPendingCallback(kStateMarkerSeries);
        StateCallback(value);
    }
}

void PlatformerCharacter::CalculateHeadPosition() {
    // A point of the current animation wins when a key is set and the animation has that point;
    // otherwise the head is worked out from the hull.
    if (m_pAnimInfo && m_HeadPointKey != 0 && m_pAnimInfo->HasPoint(m_HeadPointKey, -1, mw::CURRENT_SEQUENCE_HASH)) {
        const mw::Vector3 head = m_pAnimInfo->GetPoint(m_HeadPointKey, -1, mw::CURRENT_SEQUENCE_HASH);
        m_HeadPosition = mw::Vector2(head.x, head.y);
        return;
    }
    // The facing's numeric value is used as the sign of the x offset, so the enum's values matter
    // here. With the particle at (100, 200), a hull 20 wide and 40 high and a facing of 1, the
    // head is at x 100 + 10 = 110 and y 200 - 8 - 20 = 172.
    const mw::FixedPoint facing(static_cast<int>(m_Facing));
    m_HeadPosition.x = m_Particle.m_CurrentPosition.x + facing * Half(m_CollisionHull.GetWidth());
    m_HeadPosition.y = m_Particle.m_CurrentPosition.y - s_xHeadAdjustment - Half(m_CollisionHull.GetHeight());
}

void PlatformerCharacter::StateCallback(std::uint32_t value) {
    if (PlatformerCharacterState* state = GetCurrentState()) state->OnStateMarker(value);
}

void PlatformerCharacter::SoundCallback(std::uint32_t value) {
    if (PlatformerCharacterState* state = GetCurrentState()) state->OnSoundCallback(value);
}

PlatformerCharacterState* PlatformerCharacter::GetCurrentState() const {
    return mw::TypeCast<PlatformerCharacterState>(m_StateMachine.GetCurrentState());
}

} // namespace mwfw
