#ifndef MWFW_ACTIVITYSCENE_H
#define MWFW_ACTIVITYSCENE_H

#include <cstdint>
#include <memory>
#include <string>

#include "engine/agent/AgentEngine.h"
#include "engine/anim/AnimDataMap.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/collision/CollisionPoolMap.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/scene/AgentContext.h"
#include "engine/scene/AnimationContext.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/PhysicsContext.h"
#include "engine/scene/Scene.h"
#include "framework/question/ActivityView.h"

namespace mw {
class TileAnimation;
}

namespace mwfw {

class QuestionManager;

// The scene of every screen built from tile animations rather than a level file: every
// learning activity and story scene derives from it (through the game's activity scene).
// It owns what such a scene needs on its own (an animation-data cache, a world and an
// overlay animation engine, a physics engine with its collision pools, a camera in its
// view window) and turns each frame's buttons and touch into calls of small virtual
// operations (PressedA, PressedDpad, StylusDown, ...) that activities override.
//
// The scene manager opens the view when it enters the scene and closes it before it
// deletes the scene. World animations are drawn through the view's camera, overlay
// animations in screen pixels after them. While the scene is paused or its input locked
// nothing is dispatched and the input goes on to the windows below; updates go on.
//
// When cheats are enabled: a touch held more than 3 s and let go in the top-right
// corner ends the scene completed (2), in the top-left corner with back (5); so do right
// shoulder held + d-pad right (2) and left shoulder held + d-pad left (5).
//
// The agent engine is not part of the scene yet: the agent context holds no engine.
class ActivityScene : public mw::Scene {
public:
    // Builds everything; loads nothing and opens no window.
    explicit ActivityScene(bool firstVisit);
    // Tears down the physics (the collision pools) before the members go. Subclasses
    // delete their own animations first, in their destructors.
    ~ActivityScene() override;

    // Both animation engines, then the physics step when set up (one step a frame, with
    // PrePhysics and PostPhysics around it), then the camera.
    void Update(std::uint32_t ms) override;
    void Enter() override;
    void Leave() override;
    void Pause() override;
    void Resume() override;
    // Also locks (unlocks) the d-pad and the stylus, through the virtual table.
    void LockInput() override;
    void UnlockInput() override;
    mw::AgentContext* GetAgentContext() override;
    // The world animation context.
    mw::AnimationContext* GetAnimationContext() override;
    mw::PhysicsContext* GetPhysicsContext() override;
    mw::ContextPool* GetContextPool() override;
    std::uint32_t GetNumViews() override;
    // The one view, whatever the index.
    mw::Window* GetView(std::uint32_t index) override;

    // The frame's input: buttons A, B, hint, menu, pause, left and right shoulder, the
    // debug skips, then the d-pad (pressed, then held) unless locked, then the first touch
    // (down, held, up) unless the stylus is locked. False only while paused or locked.
    virtual bool HandleInput(ActivityView& view);
    // The world engine through the camera (culled to the screen's rectangle), the physics
    // debug drawing, then the overlay engine in screen pixels.
    virtual void Draw(ActivityView& view);
    virtual void LockDPad(bool locked);
    virtual bool DPadLocked() const;
    virtual void LockStylus(bool locked);
    virtual bool StylusLocked() const;
    virtual void PressedA();
    virtual void PressedB();
    virtual void PressedLeftShoulder();
    virtual void PressedRightShoulder();
    // The directions pressed this frame (held: down this frame and the last).
    virtual void PressedDpad(bool left, bool right, bool up, bool down);
    virtual void HeldDpad(bool left, bool right, bool up, bool down);
    // Touch positions in the screen's virtual pixels.
    virtual void StylusDown(const mw::Vector2& point);
    virtual void StylusUp(const mw::Vector2& point);
    virtual void StylusHeld(const mw::Vector2& point);
    virtual void PressedHint();
    virtual void PressedPause();
    virtual void PressedMenu();
    // From here on Update steps the physics engine.
    virtual void SetupPhysics();
    // Destroys the collision pools.
    virtual void TearDownPhysics();
    virtual void PrePhysics();
    virtual void PostPhysics();

    // The scene's question manager, for whoever watches the answer flow (tests,
    // automation); null unless a subclass has one.
    virtual QuestionManager* GetQuestionManager();

    // --- For subclasses and what they build ------------------------------------------------
    mw::AnimDataMap& GetAnimDataMap() { return m_AnimDataMap; }
    mw::AnimationEngine& GetAnimationEngine() { return m_AnimationEngine; }
    mw::AnimationEngine& GetOverlayAnimationEngine() { return m_OverlayAnimationEngine; }
    mw::AgentEngine& GetAgentEngine() { return m_AgentEngine; }
    mw::PhysicsEngine& GetPhysicsEngine() { return m_PhysicsEngine; }
    mw::CollisionPoolMap& GetCollisionPoolMap() { return *m_pCollisionPoolMap; }
    ActivityView& GetActivityView() { return m_View; }
    bool IsFirstVisit() const { return m_bFirstVisit != 0; }
    bool IsPhysicsSetUp() const { return m_bPhysicsSetUp != 0; }

    // A new animation over the cached data of that name, added to the world engine (or
    // the overlay engine) at the position, anchored at "Origin" when anchored. The scene
    // keeps no list: delete it with DeleteAnimation.
    mw::TileAnimation* NewAnimation(const std::string& name, const mw::Vector3& position, bool anchored = true,
                                    bool overlay = false);
    // Takes the animation out of both engines, deletes it and clears the pointer.
    void DeleteAnimation(mw::TileAnimation*& animation);

    // The screen's size in whole virtual pixels (its mapping as the orientation shows
    // it); (0, 0) without a screen.
    static mw::Vector2 GetScreenSize();
    // Above the top edge: a release there lands on nothing.
    static mw::Vector2 OffScreenPoint() { return mw::Vector2(mw::FixedPoint(), mw::FixedPoint(-100)); }

protected:
    mw::ContextPool m_ContextPool;
    mw::AnimationContext m_WorldAnimationContext;
    mw::AnimationContext m_OverlayAnimationContext;
    mw::PhysicsContext m_PhysicsContext;
    mw::AgentContext m_AgentContext;
    // Bound to m_PhysicsEngine, declared after it, and deleted by the destructor while
    // the engine still stands (the map asks the engine when it goes).
    std::unique_ptr<mw::CollisionPoolMap> m_pCollisionPoolMap;
    mw::AnimDataMap m_AnimDataMap;
    mw::AnimationEngine m_AnimationEngine;
    mw::AnimationEngine m_OverlayAnimationEngine;
    // Updated every frame, paused or not; its agents are destroyed first when the scene goes.
    mw::AgentEngine m_AgentEngine;
    mw::PhysicsEngine m_PhysicsEngine;
    std::uint8_t m_bPhysicsSetUp;
    std::uint8_t m_bStylusLocked;
    std::uint8_t m_bDPadLocked;
    std::uint8_t m_bFirstVisit;
    ActivityView m_View;

private:
    // The cheats-only skips; the touch times are shared by every activity scene.
    void DebugSkips(std::uint32_t triggered, std::uint32_t held);
    void DispatchTouch(const ActivityView& view);

    static std::uint32_t sSylusTriggerMS;
    static std::uint32_t sSylusHeldMS;
};

} // namespace mwfw

#endif
