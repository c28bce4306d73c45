/*
 * Runs an activity scene: it owns the animation, agent and physics engines and ties them together
 * through one context pool. Update advances animations, then agents, then physics once
 * SetupPhysics has been called, and the camera last. HandleInput turns controller and touch state
 * into handler calls whose bodies are empty here, so a derived scene supplies the behaviour. Draw
 * renders the world under the camera and the overlay on top without it. On destruction the agents
 * go first, because they may still use the scene's other parts.
 */
#include "framework/question/ActivityScene.h"

#include <GLES/gl.h>

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/Cheats_pf.h"
#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/math/Rectangle.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "framework/scene/ExitReason.h"
#include "framework/scene/SceneManager.h"

namespace mwfw {

// Static, so the press time outlives a scene: a hold begun in one scene can be completed in the
// next.
std::uint32_t ActivityScene::sSylusTriggerMS = 0;
std::uint32_t ActivityScene::sSylusHeldMS = 0;

namespace {

const std::uint32_t kOrigin = mw::HashConst("Origin");
const mw::FixedPoint kPhysicsTimeStep = mw::FixedPoint(1);
const unsigned kPhysicsHullNodes = 825;

// The debug skips: a release in a corner strip this many pixels wide after a hold of
// more than kSkipHoldMs.
const int kSkipCorner = 15;
const std::uint32_t kSkipHoldMs = 3000;

// |b - a| cut to whole pixels, through 64 bits.
mw::FixedPoint WholeSpan(mw::FixedPoint a, mw::FixedPoint b) {
    std::int64_t d = static_cast<std::int64_t>(b.Raw()) - a.Raw();
    if (d < 0) d = -d;
    // The shift drops the 16 fraction bits once the sign is gone, so a span of 319.75 gives 319
    // whichever end is larger.
    return mw::FixedPoint(static_cast<int>(d >> 16));
}

void EndScene(ExitReason::eExitReason reason) {
    // Without a scene manager the request is dropped.
    if (SceneManager* manager = SceneManager::sm_pInstance) manager->DoneScene(reason);
}

} // namespace

ActivityScene::ActivityScene(bool firstVisit)
    : m_pCollisionPoolMap(new mw::CollisionPoolMap(m_PhysicsEngine)), m_PhysicsEngine(kPhysicsTimeStep, kPhysicsHullNodes),
      m_bPhysicsSetUp(0), m_bStylusLocked(0), m_bDPadLocked(0), m_bFirstVisit(firstVisit ? 1 : 0), m_View(*this) {
    // Both animation contexts share one data map but have separate engines, which lets Draw treat
    // world and overlay differently.
    m_WorldAnimationContext = mw::AnimationContext(&m_AnimationEngine, &m_AnimDataMap);
    m_OverlayAnimationContext = mw::AnimationContext(&m_OverlayAnimationEngine, &m_AnimDataMap);
    m_PhysicsContext = mw::PhysicsContext(&m_PhysicsEngine, m_pCollisionPoolMap.get());
    m_AgentContext = mw::AgentContext(&m_AgentEngine);
    // The pool and the contexts hold pointers to members of this scene, so the scene has to stay
    // at its address and outlive whatever uses them.
    m_ContextPool.m_pScene = this;
    m_ContextPool.m_pWorldAnimationContext = &m_WorldAnimationContext;
    m_ContextPool.m_pOverlayAnimationContext = &m_OverlayAnimationContext;
    m_ContextPool.m_pPhysicsContext = &m_PhysicsContext;
    m_ContextPool.m_pAgentContext = &m_AgentContext;
}

ActivityScene::~ActivityScene() {
    // Agents may still hold animations and collision pools of the scene.
    m_AgentEngine.DestroyAllAgents();
    // Runs this class's version; a derived scene's part is already destroyed here, so any teardown
    // of its own belongs in its own destructor.
    ActivityScene::TearDownPhysics();
    // Cleared before the map is deleted, so the context is not left pointing to a freed map.
    m_PhysicsContext.m_pCollisionPoolMap = nullptr;
    m_pCollisionPoolMap.reset();
}

// --- Scene operations ----------------------------------------------------------------------

void ActivityScene::Update(std::uint32_t ms) {
    m_AnimationEngine.Update(ms);
    m_OverlayAnimationEngine.Update(ms);
    m_AgentEngine.Update(ms);
    if (m_bPhysicsSetUp) {
        // Agents destroyed from collision callbacks go after the step, not inside it.
        const bool marked = m_AgentEngine.IsUpdating();
        m_AgentEngine.SetUpdating(true);
        PrePhysics();
        // The argument is constant, so physics advances by the same step per call however large ms
        // is.
        m_PhysicsEngine.step(1);
        PostPhysics();
        m_AgentEngine.SetUpdating(marked);
        // If the flag was already set on entry, the queues are left to whoever set it; processing
        // them here could remove agents in the middle of that outer update.
        if (!marked) m_AgentEngine.ProcessQueues();
    }
    m_View.GetCamera().Update(ms);
}

void ActivityScene::Enter() {}
void ActivityScene::Leave() {}
// The flag makes HandleInput return early; this class's Update does not test it.
void ActivityScene::Pause() { m_bPaused = 1; }
void ActivityScene::Resume() { m_bPaused = 0; }

void ActivityScene::LockInput() {
    m_bInputLocked = 1;
    LockDPad(true);
    LockStylus(true);
}

void ActivityScene::UnlockInput() {
    // The earlier state is not saved, so this also releases a d-pad or stylus lock that was set
    // separately before LockInput.
    m_bInputLocked = 0;
    LockDPad(false);
    LockStylus(false);
}

mw::AgentContext* ActivityScene::GetAgentContext() { return &m_AgentContext; }
mw::AnimationContext* ActivityScene::GetAnimationContext() { return &m_WorldAnimationContext; }
mw::PhysicsContext* ActivityScene::GetPhysicsContext() { return &m_PhysicsContext; }
mw::ContextPool* ActivityScene::GetContextPool() { return &m_ContextPool; }
std::uint32_t ActivityScene::GetNumViews() { return 1; }
mw::Window* ActivityScene::GetView(std::uint32_t) { return &m_View; }
QuestionManager* ActivityScene::GetQuestionManager() { return nullptr; }

// --- Input -----------------------------------------------------------------------------------

bool ActivityScene::HandleInput(ActivityView& view) {
    // False means the input was not looked at; past this point the result is true even when the
    // stylus is locked.
    if (IsPaused() || IsInputLocked()) return false;

    // A missing controller skips the buttons and d-pad only; touch is still dispatched.
    mw::Controller* pad = mw::Input::s_pInput ? mw::Input::s_pInput->GetController(0) : nullptr;
    if (pad) {
        static const struct {
            std::uint32_t bit;
            void (ActivityScene::*press)();
        } kButtons[] = {{mw::BUTTON_A, &ActivityScene::PressedA},
                        {mw::BUTTON_B, &ActivityScene::PressedB},
                        {mw::BUTTON_HINT, &ActivityScene::PressedHint},
                        {mw::BUTTON_HOME, &ActivityScene::PressedMenu},
                        {mw::BUTTON_PAUSE, &ActivityScene::PressedPause},
                        {mw::BUTTON_LEFT_SHOULDER, &ActivityScene::PressedLeftShoulder},
                        {mw::BUTTON_RIGHT_SHOULDER, &ActivityScene::PressedRightShoulder}};
        // The mask is read again for every button: a handler may change it.
        for (const auto& button : kButtons)
            if (pad->m_Triggered & button.bit) (this->*button.press)();
    }

    if (mw::Cheats_pf::AreEnabled()) DebugSkips(pad ? pad->m_Triggered : 0u, pad ? pad->m_Held : 0u);

    // Tested after the button handlers, so one that locks the d-pad or all input takes effect in
    // this same call.
    if (pad && !DPadLocked()) {
        const std::uint32_t dpad = mw::BUTTON_DPAD_LEFT | mw::BUTTON_DPAD_RIGHT | mw::BUTTON_DPAD_UP | mw::BUTTON_DPAD_DOWN;
        // A direction set in both masks gets both calls, PressedDpad before HeldDpad.
        std::uint32_t bits = pad->m_Triggered;
        if (bits & dpad)
            PressedDpad((bits & mw::BUTTON_DPAD_LEFT) != 0, (bits & mw::BUTTON_DPAD_RIGHT) != 0,
                        (bits & mw::BUTTON_DPAD_UP) != 0, (bits & mw::BUTTON_DPAD_DOWN) != 0);
        bits = pad->m_Held;
        if (bits & dpad)
            HeldDpad((bits & mw::BUTTON_DPAD_LEFT) != 0, (bits & mw::BUTTON_DPAD_RIGHT) != 0,
                     (bits & mw::BUTTON_DPAD_UP) != 0, (bits & mw::BUTTON_DPAD_DOWN) != 0);
    }

    if (StylusLocked()) return true;
    DispatchTouch(view);
    return true;
}

void ActivityScene::DebugSkips(std::uint32_t triggered, std::uint32_t held) {
    const mw::Screen::MultiTouchState* touch = mw::FirstTouch(mw::ScreenManager::Get());
    // Without a game host the time reads 0 at press and release alike, so no hold is measured.
    const std::uint32_t now = mw::GameHost::s_pGameHost ? mw::GameHost::s_pGameHost->GetCurrentMilliseconds() : 0u;
    if (touch && touch->m_bPressed) {
        sSylusTriggerMS = now;
        sSylusHeldMS = 0;
    } else if (touch && touch->m_bReleased) {
        // Unsigned subtraction stays right when the counter wraps: a press at 0xFFFFFF00 and a
        // release at 0x100 give 512 ms.
        sSylusHeldMS = now - sSylusTriggerMS;
        const mw::Vector2& up = touch->m_UpPosition;
        // On a screen 320 wide, a release at y 10 after 4000 ms completes the scene at x 310 (over
        // 305), goes back at x 5 and does nothing at x 160. Exactly 3000 ms is not enough.
        if (sSylusHeldMS > kSkipHoldMs && up.y < mw::FixedPoint(kSkipCorner)) {
            const mw::FixedPoint width = GetScreenSize().x;
            if (up.x > width - mw::FixedPoint(kSkipCorner)) EndScene(ExitReason::eCompleted);
            else if (up.x < mw::FixedPoint(kSkipCorner)) EndScene(ExitReason::eBack);
        }
    } else if ((held & mw::BUTTON_RIGHT_SHOULDER) && (triggered & mw::BUTTON_DPAD_RIGHT)) {
        // The button form of the skip is reached only when no touch began or ended in this call.
        EndScene(ExitReason::eCompleted);
    } else if ((held & mw::BUTTON_LEFT_SHOULDER) && (triggered & mw::BUTTON_DPAD_LEFT)) {
        EndScene(ExitReason::eBack);
    }
}

void ActivityScene::DispatchTouch(const ActivityView& view) {
    const mw::Screen::MultiTouchState* touch = mw::FirstTouch(view.GetScreen());
    if (!touch) return;
    // One frame may bring more than one of these, in this order.
    if (touch->m_bPressed) StylusDown(touch->m_DownPosition);
    if (touch->m_bDown) StylusHeld(touch->m_CurrentPosition);
    // A touch the device's wake ended was let go nowhere: dropping it where it last was
    // would judge a drop the child never made.
    if (touch->m_bReleased) StylusUp(touch->m_bCancelled ? OffScreenPoint() : touch->m_UpPosition);
}

void ActivityScene::LockDPad(bool locked) { m_bDPadLocked = locked ? 1 : 0; }
bool ActivityScene::DPadLocked() const { return m_bDPadLocked != 0; }
void ActivityScene::LockStylus(bool locked) { m_bStylusLocked = locked ? 1 : 0; }
bool ActivityScene::StylusLocked() const { return m_bStylusLocked != 0; }

void ActivityScene::PressedA() {}
void ActivityScene::PressedB() {}
void ActivityScene::PressedLeftShoulder() {}
void ActivityScene::PressedRightShoulder() {}
void ActivityScene::PressedDpad(bool, bool, bool, bool) {}
void ActivityScene::HeldDpad(bool, bool, bool, bool) {}
void ActivityScene::StylusDown(const mw::Vector2&) {}
void ActivityScene::StylusUp(const mw::Vector2&) {}
void ActivityScene::StylusHeld(const mw::Vector2&) {}
void ActivityScene::PressedHint() {}
void ActivityScene::PressedPause() {}
void ActivityScene::PressedMenu() {}

// --- Drawing ---------------------------------------------------------------------------------

void ActivityScene::Draw(ActivityView& view) {
    mw::Rectangle mapping;
    if (const mw::Screen* screen = mw::ScreenManager::Get()) screen->GetVirtualPixelMapping(mapping);
    glMatrixMode(GL_MODELVIEW);
    // Saves the caller's matrix, so the camera transform covers world animations and physics
    // drawing and is gone again before the overlay is drawn.
    glPushMatrix();
    glLoadIdentity();
    view.GetCamera().Apply();
    // Set again before each draw, so a changed pixel mapping takes effect at once.
    m_AnimationEngine.m_visibleBounds = mapping;
    m_AnimationEngine.Draw();
    m_PhysicsEngine.Draw();
    glPopMatrix();
    // Overlay animations are not moved by the camera.
    m_OverlayAnimationEngine.Draw();
}

// --- Physics ---------------------------------------------------------------------------------

void ActivityScene::SetupPhysics() { m_bPhysicsSetUp = 1; }

void ActivityScene::TearDownPhysics() {
    // Only the map's Destroy is called; the map object stays, as the physics context still points
    // to it.
    if (m_pCollisionPoolMap) m_pCollisionPoolMap->Destroy();
}

void ActivityScene::PrePhysics() {}
void ActivityScene::PostPhysics() {}

// --- Helpers ---------------------------------------------------------------------------------

mw::TileAnimation* ActivityScene::NewAnimation(const std::string& name, const mw::Vector3& position, bool anchored,
                                               bool overlay) {
    // The name has to be one the data map knows, because the result is used directly.
    mw::TileAnimation* animation = m_AnimDataMap.GetAnimData(name)->CreateCellAnimation();
    if (anchored) animation->SetAnchor(kOrigin);
    animation->SetPosition(position);
    (overlay ? m_OverlayAnimationEngine : m_AnimationEngine).AddAnimation(animation);
    // The caller keeps this pointer and ends the animation through DeleteAnimation.
    return animation;
}

void ActivityScene::DeleteAnimation(mw::TileAnimation*& animation) {
    if (!animation) return;
    // Which engine holds the animation is not recorded, so both are asked to remove it. This comes
    // before the delete, or an engine could go on using a freed object.
    m_AnimationEngine.RemoveAnimation(animation);
    m_OverlayAnimationEngine.RemoveAnimation(animation);
    delete animation;
    // The parameter is a reference, so the caller's own pointer is cleared and a second call
    // returns at the top.
    animation = nullptr;
}

mw::Vector2 ActivityScene::GetScreenSize() {
    const mw::Screen* screen = mw::ScreenManager::Get();
    if (!screen) return mw::Vector2();
    mw::Rectangle mapping;
    screen->GetVirtualPixelMapping(mapping);
    // The edges may come in either order: top 240 and bottom 0 still give a height of 240.
    return mw::Vector2(WholeSpan(mapping.left, mapping.right), WholeSpan(mapping.top, mapping.bottom));
}

} // namespace mwfw
