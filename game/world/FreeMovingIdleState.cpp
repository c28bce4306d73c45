/*
 * Turns stylus touches into horizontal velocity and picks the sequence that fits. HandleInput
 * stores the target and calls StartMoving; OnUpdate keeps the bob in its band, counts standing
 * time and calls Stop on arrival; OnAnimEnd finishes a turn and chains the next sequence. The sign
 * of the horizontal velocity is the link between them, because PickAnimation reads it, so velocity
 * must be set before the sequence is picked.
 */
#include "game/world/FreeMovingIdleState.h"

#include "engine/anim/TileAnimation.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "engine/view/Camera.h"
#include "game/world/FreeMoving.h"

namespace game {

MW_DEFINE_RTTI(game::FreeMovingIdleState, "FreeMovingIdleState", mwfw::PlatformerCharacterState)

const mw::FixedPoint FreeMovingIdleState::kBand(5);
// Raw values count in 65536ths: 0x8000 is 0.5 and 0x4000 below is 0.25.
const mw::FixedPoint FreeMovingIdleState::kSwimRise = mw::FixedPoint::FromRaw(0x8000);
const mw::FixedPoint FreeMovingIdleState::kStandRise = mw::FixedPoint::FromRaw(0x4000);
// At a walk speed of 6.5 the drift is 0.40625. It must not become zero, since PickAnimation would
// then take the standing column instead of the turn.
const mw::FixedPoint FreeMovingIdleState::kTurnSlowing(16);

namespace {

mw::FixedPoint Abs(mw::FixedPoint v) { return v < mw::FixedPoint() ? mw::FixedPoint() - v : v; }

// The sequence that follows each of the ten, by where the player is heading.
struct NextSequence {
    // Chosen by negative, positive and zero horizontal velocity.
    PlayerSequenceIndex left, right, stand;
};
// Rows must follow the order of PlayerSequenceIndex, because PickAnimation uses one index for both
// this table and seqs. From IdleR with a touch to the left the chain is AboutFaceR, IdleToWalkL,
// WalkL, and WalkL then repeats until the velocity changes.
const NextSequence kNext[kPlayerSequenceCount] = {
    /* IdleR       */ {eAboutFaceR, eIdleToWalkR, eIdleR},
    /* IdleToWalkR */ {eAboutFaceR, eWalkR, eWalkToIdleR},
    /* WalkR       */ {eAboutFaceR, eWalkR, eWalkToIdleR},
    /* WalkToIdleR */ {eAboutFaceR, eIdleToWalkR, eIdleR},
    /* IdleL       */ {eIdleToWalkL, eAboutFaceL, eIdleL},
    /* IdleToWalkL */ {eWalkL, eAboutFaceL, eWalkToIdleL},
    /* WalkL       */ {eWalkL, eAboutFaceL, eWalkToIdleL},
    /* WalkToIdleL */ {eIdleToWalkL, eAboutFaceL, eIdleL},
    /* AboutFaceR  */ {eIdleToWalkL, eAboutFaceL, eWalkToIdleL},
    /* AboutFaceL  */ {eAboutFaceR, eIdleToWalkR, eWalkToIdleR}};

} // namespace

FreeMovingIdleState::FreeMovingIdleState(FreeMoving& owner, std::uint32_t stateId)
    : PlatformerPlayerState(owner, stateId), m_Player(owner), m_bSwimOriginSet(false), m_bStopped(true) {
    // With the host clock off, time comes from the milliseconds OnUpdate adds.
    m_HaltWatch.m_bUseHostClock = false;
    m_HaltWatch.Start();
}

FreeMovingIdleState::~FreeMovingIdleState() {}

// The cast can give null, so callers test it.
FreeMoving* FreeMovingIdleState::GetContext() const { return mw::TypeCast<FreeMoving>(&m_Character); }

mw::FixedPoint FreeMovingIdleState::WalkSpeed() const { return m_Player.GetWalkSpeed(); }

int FreeMovingIdleState::GetIntDirectionIS() const { return static_cast<int>(m_Character.GetFacing()); }

// Starts the bob and keeps any horizontal speed.
void FreeMovingIdleState::OnEnter() {
    mw::Vector3 v = m_Character.GetVelocity();
    v.y = kStandRise;
    m_Character.SetVelocity(v);
}

void FreeMovingIdleState::OnExit() {}

void FreeMovingIdleState::HandleInput(mw::Controller&, bool hold) {
    if (hold) {
        if (!m_bStopped) Stop();
        return;
    }
    const mw::Screen::MultiTouchState* first = mw::FirstTouch(mw::ScreenManager::Get());
    const mw::Camera* camera = mw::Camera::s_pCurrentCamera;
    if (!first || !camera) return;
    const mw::Screen::MultiTouchState& touch = *first;
    // A released touch leaves the target alone, so the player swims on to the last point touched.
    if (!touch.m_bDown && !touch.m_bPressed) return;

    const mw::Vector3 touchPoint(touch.m_CurrentPosition.x, touch.m_CurrentPosition.y, mw::FixedPoint());
    const mw::Vector3 world = camera->ScreenToWorld(touchPoint);
    m_Target.x = world.x;
    m_Target.y = world.y;

    // A touch on the player only moves the target there: a swimming player stops at once.
    const mw::FixedPoint playerX = camera->WorldToScreen(m_Character.GetPosition()).x;
    // The dead zone is measured on screen, while arrival is measured in the world. At a speed of
    // 6.5 with the player at 100, a touch at 104 starts nothing and one at 110 can.
    const mw::FixedPoint touchX = touchPoint.x;
    if (Abs(playerX - touchX) < StylusDeadZone()) return;

    const bool facingLeft = m_Character.GetFacing() == mwfw::Facing::eLeft;
    // Facing right at 100, a held touch at 60 is behind and turns the player, while one at 140 is
    // not.
    const bool behind = facingLeft ? touchX > playerX : touchX < playerX;
    // A held touch ahead of a swimming player only drags the target along.
    if (!((touch.m_bDown && behind) || touch.m_bPressed)) return;
    StartMoving(touchX > playerX ? mwfw::Facing::eRight : mwfw::Facing::eLeft);
}

void FreeMovingIdleState::StartMoving(mwfw::Facing::eFacing facing) {
    m_bStopped = false;
    const mwfw::Facing::eFacing before = m_Character.GetFacing();
    // The facing changes at the start of the turn, so a touch held on that side no longer counts
    // as behind and does not restart the turn each frame.
    m_Character.SetDirection(facing);
    mw::Vector3 v = m_Character.GetVelocity();
    v.x = facing == mwfw::Facing::eRight ? WalkSpeed() : mw::FixedPoint() - WalkSpeed();
    v.y = kSwimRise;
    if (facing != before) {
        // Drifts slowly through the about-face; its end sets the full speed.
        v.x = v.x / kTurnSlowing;
        v.y = kStandRise;
    }
    m_Character.SetVelocity(v);
    PickAnimation();
}

void FreeMovingIdleState::OnUpdate(std::uint32_t ms) {
    mw::Vector3 position = m_Character.GetPosition();
    if (!m_bSwimOriginSet) {
        // Taken on the first update and kept, so the band does not wander with the bob.
        m_SwimOrigin = position;
        m_bSwimOriginSet = true;
    }
    const mw::FixedPoint top = m_SwimOrigin.y - kBand;
    const mw::FixedPoint bottom = m_SwimOrigin.y + kBand;
    bool moved = false;
    // With an origin of 100 the band is 95 to 105. An overshoot to 105.5 is set back to 105 before
    // the speed is reversed; otherwise a step of 0.5 back would land on 105, still on the edge,
    // and reverse again.
    if (position.y < top) {
        position.y = top;
        moved = true;
    } else if (position.y > bottom) {
        position.y = bottom;
        moved = true;
    }
    if (moved) m_Character.SetPosition(position);

    const mw::Vector3 v = m_Character.GetVelocity();
    if (position.y <= top || position.y >= bottom)
        m_Character.SetVelocity(mw::Vector3(v.x, mw::FixedPoint() - v.y, v.z));

    if (m_bStopped && m_HaltWatch.m_bRunning && !m_HaltWatch.m_bPaused) {
        ++m_HaltWatch.m_Updates;
        m_HaltWatch.m_Elapsed += ms;
    }

    // With the target at 200 and a speed of 6.5, the player stops between 193.5 and 206.5, a
    // window wider than one step, so a step cannot jump over it. The height of the target plays no
    // part.
    if (!m_bStopped && Abs(position.x - m_Target.x) < ArrivalTolerance()) {
        Stop();
        // Only arrival sets the watch back to 0; a stop through hold or CheckAndStop goes on from
        // the earlier total.
        if (FreeMoving* player = GetContext()) player->RestartHaltTime();
    }
}

// Picking the sequence at once also ends a turn under way: AboutFaceR gives way to WalkToIdleL, so
// OnAnimEnd does not find the turn and restore full speed.
void FreeMovingIdleState::Stop() {
    m_bStopped = true;
    const mw::Vector3 v = m_Character.GetVelocity();
    m_Character.SetVelocity(mw::Vector3(mw::FixedPoint(), kStandRise, v.z));
    PickAnimation();
}

void FreeMovingIdleState::CheckAndStop() {
    if (!m_bStopped) Stop();
}

void FreeMovingIdleState::OnAnimEnd() {
    const mw::TileAnimation* animation = m_Character.GetTileAnimation();
    if (animation) {
        const std::uint32_t current = animation->GetCurrentSequenceHash();
        const mw::Vector3 v = m_Character.GetVelocity();
        // AboutFaceR ends facing left, hence the negative speed. It is set before PickAnimation,
        // which then moves on to the start of the walk.
        if (current == seqs[eAboutFaceR].hash)
            m_Character.SetVelocity(mw::Vector3(mw::FixedPoint() - WalkSpeed(), kSwimRise, v.z));
        else if (current == seqs[eAboutFaceL].hash)
            m_Character.SetVelocity(mw::Vector3(WalkSpeed(), kSwimRise, v.z));
    }
    PickAnimation();
}

void FreeMovingIdleState::OnSoundCallback(std::uint32_t value) {
    if (FreeMoving* player = GetContext()) player->OnSoundFXCallback(value);
}

void FreeMovingIdleState::PickAnimation() {
    mw::TileAnimation* animation = m_Character.GetTileAnimation();
    if (!animation) return;
    const mw::FixedPoint vx = m_Character.GetVelocity().x;
    // Zero velocity leaves the facing alone, so a stopped player keeps looking the way it swam.
    if (vx < mw::FixedPoint()) m_Character.SetDirection(mwfw::Facing::eLeft);
    if (vx > mw::FixedPoint()) m_Character.SetDirection(mwfw::Facing::eRight);

    const std::uint32_t current = animation->GetCurrentSequenceHash();
    std::uint32_t next = current; // any other sequence goes on
    for (int i = 0; i < kPlayerSequenceCount; ++i) {
        if (seqs[i].hash != current) continue;
        const NextSequence& row = kNext[i];
        const PlayerSequenceIndex pick = vx < mw::FixedPoint() ? row.left : (vx > mw::FixedPoint() ? row.right : row.stand);
        next = seqs[pick].hash;
        break;
    }
    animation->Play(next, 0);
}

} // namespace game
