/*
 * Connects an animation, a particle and a rectangle hull so that physics can move what is drawn.
 * Enabling registers the animation and the particle with the engines found through the context
 * pool, and disabling takes both out. PrePhysics copies the animation's current rectangle into the
 * hull and particle, and PostPhysics carries the particle's result back to the animation. Init has
 * to run before the first step, because it initializes the hull and links the notifier.
 */
#include "engine/agent/Character.h"

#include "engine/anim/AnimInfo.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/math/Rectangle.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/scene/AnimationContext.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/PhysicsContext.h"

namespace mw {

MW_DEFINE_RTTI(mw::Character, "Character", mw::Entity)

namespace {

// Null when the pool has no world animation context; the callers then skip the registration.
AnimationEngine* WorldAnimationEngine(const ContextPool& pool) {
    return pool.m_pWorldAnimationContext ? pool.m_pWorldAnimationContext->m_pAnimationEngine : nullptr;
}

PhysicsEngine* ScenePhysicsEngine(const ContextPool& pool) {
    return pool.m_pPhysicsContext ? pool.m_pPhysicsContext->m_pPhysicsEngine : nullptr;
}

} // namespace

// The animation pointer starts null because InitTileAnimation first unloads whatever it points to.
// The animation must exist before the feet series is looked up. Virtual calls made here reach
// Character's own versions, not a subclass's.
Character::Character(ContextPool& pool, TileAnimData* data)
    : Entity(pool),
      m_pTileAnimation(nullptr),
      m_pAnimInfo(nullptr),
      m_Collider(0),
      m_Registration(0),
      m_Notifier(this, &HullCallback<Character, &Character::OnCollision>) {
    ResetParticle();
    InitTileAnimation(data);
    SetCollider(kCollisionSeries);
    // Without a feet series the animation's anchor is left as it was created.
    if (m_pAnimInfo && m_pAnimInfo->GetPointSeries(kFeetSeries, CURRENT_SEQUENCE_HASH)) {
        SetRegistration(kFeetSeries);
    }
    SetPosition(Vector3());
    m_Particle.m_PreviousPosition = m_Particle.m_CurrentPosition;
}

Character::~Character() {
    // Only the character-level DisableImpl can run from here.
    Enable(false);
    // The notifier is declared after the hull, so it is destroyed first; unlinking it here keeps
    // the hull from holding a dead pointer.
    m_CollisionHull.RemoveNotifier(&m_Notifier);
    UnloadTileAnimation();
}

void Character::ResetParticle() {
    m_Particle.m_LastFreePosition = Vector3();
    m_Particle.m_PreviousPosition = Vector3();
    m_Particle.m_ForceAccumulator = Vector3();
    m_Particle.m_CurrentPosition = Vector3();
    m_Particle.m_Mass = FixedPoint(1);
    m_Particle.m_ForceFactor = FixedPoint(1);
    m_Particle.m_bFixed = false;
    m_Particle.m_bMoved = true;
}

// The reset leaves the particle at the origin without velocity. A position set before Init
// survives, since it is not stored in the particle, and the final sizing carries the particle to
// the rectangle's centre.
void Character::Init() {
    InitializePhysics();
    Entity::Init();
    SizeCollisionToAnimRect();
}

void Character::Update(std::uint32_t) {}

void Character::EnableImpl() {
    AddToAnimationEngine();
    AddToPhysicsEngine();
}

void Character::DisableImpl() {
    RemoveFromAnimationEngine();
    RemoveFromPhysicsEngine();
}

Animation* Character::GetAnimation() { return m_pTileAnimation; }

TileAnimation* Character::GetTileAnimation() { return m_pTileAnimation; }

// The particle is not touched here. It catches up at the next SizeCollisionToAnimRect, which keeps
// its velocity, so a jump in position does not turn into speed.
void Character::SetPosition(const Vector3& position) {
    if (m_pTileAnimation) {
        m_pTileAnimation->SetPosition(position);
    } else {
        m_PositionWithoutAnimation = position;
    }
}

Vector3 Character::GetPosition() const { return GetPositionReference(); }

Vector3 Character::GetPosition() { return GetPositionReference(); }

const Vector3& Character::GetPositionReference() const {
    return m_pTileAnimation ? m_pTileAnimation->GetPosition() : m_PositionWithoutAnimation;
}

void Character::SetPosition(const Vector2& position) {
    const Vector3 old = GetPositionReference();
    SetPosition(Vector3(position.x, position.y, old.z));
}

void Character::SetDepth(FixedPoint depth) {
    const Vector3 old = GetPositionReference();
    SetPosition(Vector3(old.x, old.y, depth));
}

FixedPoint Character::GetDepth() { return GetPositionReference().z; }

RectangleHull* Character::GetCollisionHull() { return &m_CollisionHull; }

const RectangleHull* Character::GetCollisionHull() const { return &m_CollisionHull; }

Vector3 Character::GetVelocity() { return m_Particle.m_CurrentPosition - m_Particle.m_PreviousPosition; }

// Velocity is stored only as the gap between the two positions: with the current x at 100 and a
// velocity of 3, the previous x becomes 97.
void Character::SetVelocity(Vector3 velocity) {
    m_Particle.m_PreviousPosition = m_Particle.m_CurrentPosition - velocity;
}

// This sets the z velocity to zero, whereas KillVelocity preserves it.
void Character::SetVelocity(Vector2 velocity) { SetVelocity(Vector3(velocity.x, velocity.y, FixedPoint())); }

void Character::KillVelocity() {
    const Vector3 old = GetVelocity();
    SetVelocity(Vector3(FixedPoint(), FixedPoint(), old.z));
}

void Character::OnCollision(const CollisionInfo&) {}

void Character::InitializePhysics() {
    ResetParticle();
    // Initialize links the notifier in; a second call must not link it twice.
    m_CollisionHull.RemoveNotifier(&m_Notifier);
    m_CollisionHull.Initialize(&m_Particle, FixedPoint(1), FixedPoint(1), FixedPoint(1), FixedPoint(), &m_Notifier,
                               this, FixedPoint(1000));
    // The old offset belongs to the old particle position; the next sizing measures a new one.
    m_HullOffset = Vector3();
}

void Character::AddToAnimationEngine() {
    AnimationEngine* engine = WorldAnimationEngine(m_Pool);
    if (engine && m_pTileAnimation) engine->AddAnimation(m_pTileAnimation);
}

void Character::RemoveFromAnimationEngine() {
    AnimationEngine* engine = WorldAnimationEngine(m_Pool);
    if (engine && m_pTileAnimation) engine->RemoveAnimation(m_pTileAnimation);
}

// Only the particle is added; the hull is not registered here.
void Character::AddToPhysicsEngine() {
    if (PhysicsEngine* engine = ScenePhysicsEngine(m_Pool)) engine->AddParticle(&m_Particle);
}

void Character::RemoveFromPhysicsEngine() {
    if (PhysicsEngine* engine = ScenePhysicsEngine(m_Pool)) engine->RemoveParticle(&m_Particle);
}

void Character::PrePhysics() {
    if (IsEnabled()) SizeCollisionToAnimRect();
}

// Relies on the offset measured by the last sizing. If the position was 18 and the centre 20, the
// offset is -2, and a particle that ends the step at 25 puts the character at 23.
void Character::PostPhysics() {
    if (IsEnabled()) SetPosition(m_Particle.m_CurrentPosition + m_HullOffset);
}

// The rectangle shares the coordinates of the character's position. With left 10 and right 30, the
// centre is 20 and the width 20. Depth comes from the position, since the rectangle has none.
void Character::SizeCollisionToAnimRect() {
    const Rectangle rect = m_pAnimInfo ? m_pAnimInfo->GetRect(m_Collider, -1, CURRENT_SEQUENCE_HASH) : Rectangle();
    const Vector3 position = GetPositionReference();
    const Vector3 centre((rect.left + rect.right) / FixedPoint(2), (rect.top + rect.bottom) / FixedPoint(2),
                         position.z);
    // This comparison must come before the current position is overwritten. The flag is only ever
    // raised here, not cleared.
    if (m_Particle.m_CurrentPosition != centre) m_Particle.m_bMoved = true;
    // The previous position moves along, so the velocity is kept.
    m_Particle.m_PreviousPosition += centre - m_Particle.m_CurrentPosition;
    // The line above needs the old current position. With previous 17, current 19 and centre 20,
    // previous becomes 18 and the velocity stays 2.
    m_Particle.m_CurrentPosition = centre;
    m_CollisionHull.SetWidth(rect.right - rect.left);
    m_CollisionHull.SetHeight(rect.bottom - rect.top);
    // Uses the position read before the step, so PostPhysics can undo the shift to the centre.
    m_HullOffset = position - centre;
}

// With null data the character ends up without an animation, and its position is then kept in
// m_PositionWithoutAnimation.
void Character::InitTileAnimation(TileAnimData* data) {
    UnloadTileAnimation();
    if (!data) return;
    m_pTileAnimation = data->CreateCellAnimation();
    m_pAnimInfo = m_pTileAnimation ? m_pTileAnimation->GetAnimInfo() : nullptr;
}

void Character::UnloadTileAnimation() {
    // Never leave the draw list holding a deleted animation.
    AnimationEngine* engine = WorldAnimationEngine(m_Pool);
    if (engine && m_pTileAnimation) engine->RemoveAnimation(m_pTileAnimation);
    delete m_pTileAnimation;
    m_pTileAnimation = nullptr;
    // The info was obtained from the deleted animation, so it is dropped with it.
    m_pAnimInfo = nullptr;
}

void Character::SetCollider(std::uint32_t rectSeries) { m_Collider = rectSeries; }

// The series is remembered even without an animation, but InitTileAnimation does not apply it, so
// call this again after loading a new one.
void Character::SetRegistration(std::uint32_t pointSeries) {
    m_Registration = pointSeries;
    if (m_pTileAnimation) {
        m_pTileAnimation->SetAnchor(pointSeries);
        m_pTileAnimation->SetAnchorEnabled(true);
    }
}

} // namespace mw
