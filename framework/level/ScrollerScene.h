#ifndef MWFW_SCROLLERSCENE_H
#define MWFW_SCROLLERSCENE_H

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/agent/AgentEngine.h"
#include "engine/agent/AgentFactoryManager.h"
#include "engine/agent/DeletionWatch.h"
#include "engine/anim/AnimDataMap.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/core/EventSource.h"
#include "engine/core/Path.h"
#include "engine/core/StopWatch.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"
#include "engine/physics/CollisionPoolMap.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/scene/AgentContext.h"
#include "engine/scene/AnimationContext.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/PhysicsContext.h"
#include "engine/scene/Scene.h"
#include "engine/view/ScrollableQuad.h"
#include "framework/level/Geometry.h"
#include "framework/level/ScrollerSceneInitData.h"
#include "framework/level/ScrollerView.h"
#include "framework/level/StringTable.h"

namespace mw {
class LevelLoader;
}

namespace mwfw {

class Arena;
class AutomaticArena;

// Base of every side-scrolling scene: it owns the animation engines, the agent engine,
// the physics engine and collision pools, loads a level file into arenas, geometry, paths
// and a string table, steps agents, animations and physics once per frame, and draws the
// world through its view's camera. A subclass supplies the pools, the factories, the
// names of the level and background files and its own stylus handling.
//
// A level chunk that is malformed or truncated stops loading there (the loader writes
// why); what was read before stays. A chunk of an unknown kind has its first word skipped
// (with a debug line) and loading goes on. A level without a "Global" chunk has empty
// world bounds and an unclamped camera. An arena that the agent engine deletes (one of
// its agents destroyed it) is forgotten by the scene.
class ScrollerScene : public mw::Scene, public mw::EventSource<ScrollerScene> {
    MW_DECLARE_RTTI
public:
    explicit ScrollerScene(std::uint32_t sceneId);
    ScrollerScene(std::uint32_t sceneId, ScrollerSceneInitData data);
    ~ScrollerScene() override;

    void Update(std::uint32_t ms) override;
    void Enter() override;
    void Leave() override;
    mw::AgentContext* GetAgentContext() override;
    mw::AnimationContext* GetAnimationContext() override;
    mw::PhysicsContext* GetPhysicsContext() override;
    mw::ContextPool* GetContextPool() override;
    mw::AgentFactoryManager* GetAgentFactoryManagerPtr() override;
    // The view, whatever the index.
    mw::Window* GetView(std::uint32_t index) override;

    virtual void Draw(ScrollerView& view);
    virtual void UpdatePhysics();
    virtual void PrePhysics();
    virtual void PostPhysics();
    // Stylus calls for the first touch, and the debug skip (left shoulder held with d-pad
    // right, only where cheats are enabled). The input lock is not looked at.
    virtual bool HandleInput(ScrollerView& view);
    virtual void StylusDown(mw::Vector2 position);
    virtual void StylusHeld(mw::Vector2 position);
    virtual void StylusUp(mw::Vector2 position);
    virtual std::string GetLevelFunFile(std::uint32_t sceneId) const = 0;
    virtual std::string GetLevelBackgroundFile(std::uint32_t sceneId) const = 0;
    virtual void LoadLevel(const std::string& path);
    virtual void UnloadLevel();
    virtual void RegisterFactories() = 0;
    virtual void SetupPhysics() = 0;
    virtual void LoadBackgrounds(const std::string& name);
    virtual void UpdateBackgrounds(ScrollerView& view);
    virtual void DrawBackgrounds();
    virtual void DrawForegrounds();
    virtual bool FunFileLoaderCallback(mw::LevelLoader* loader, std::uint32_t chunkId, std::istringstream& stream);

    // Reads a "Path" chunk's body; its paths replace those given unless it holds none.
    // A malformed chunk is refused and changes nothing.
    static void ReadPathChunk(std::istream& stream, std::unique_ptr<mw::Path[]>& paths, std::uint32_t& count);

    // Read by the subclass and by tests.
    ScrollerView& GetScrollerView() { return m_View; }
    mw::AgentEngine& GetAgentEngine() { return m_AgentEngine; }
    mw::AnimationEngine& GetWorldAnimationEngine() { return m_WorldAnimationEngine; }
    mw::AnimationEngine& GetOverlayAnimationEngine() { return m_OverlayAnimationEngine; }
    mw::PhysicsEngine& GetPhysicsEngine() { return m_PhysicsEngine; }
    mw::CollisionPoolMap& GetCollisionPoolMap() { return m_CollisionPoolMap; }
    mw::AnimDataMap& GetAnimDataMap() { return m_AnimDataMap; }
    mw::ScrollableQuad& GetBackground() { return m_Background; }
    StringTable& GetStringTable() { return m_StringTable; }
    Geometry& GetWallGeometry() { return m_WallGeometry; }
    Geometry& GetLadderGeometry() { return m_LadderGeometry; }
    Geometry& GetPassThroughGeometry() { return m_PassThroughGeometry; }
    Arena* GetGlobalArena() const { return m_pGlobalArena; }
    AutomaticArena* GetAutomaticArena() const { return m_pAutomaticArena; }
    const std::map<std::int32_t, Arena*>& GetArenas() const { return m_Arenas; }
    mw::Path* GetPaths() const { return m_pPaths.get(); }
    std::uint32_t GetPathCount() const { return m_PathCount; }
    const mw::Rectangle& GetWorldBounds() const { return m_WorldBounds; }
    const mw::StopWatch& GetStopWatch() const { return m_StopWatch; }
    std::uint32_t GetSceneId() const { return m_SceneId; }
    std::uint8_t GetStepsPerFrame() const { return m_StepsPerFrame; }
    std::uint8_t GetIterationsPerStep() const { return m_IterationsPerStep; }
    bool IsLevelLoaded() const { return m_bLevelLoaded != 0; }

protected:
    // Unloads the arena, takes it out of the agent engine and deletes it; clears the pointer.
    void ReleaseArena(Arena*& arena);
    // Drops every pointer to an arena that is being deleted elsewhere.
    void ForgetArena(mw::Agent* arena);
    bool ReadGeometry(Geometry& geometry, std::uint32_t chunkId, mw::RTTIBase* tag, std::istringstream& stream);

    mw::ContextPool m_ContextPool;
    mw::AnimationContext m_WorldAnimationContext;
    mw::AnimationContext m_OverlayAnimationContext;
    mw::PhysicsContext m_PhysicsContext;
    mw::AgentContext m_AgentContext;
    mw::AnimationEngine m_WorldAnimationEngine;
    mw::AnimationEngine m_OverlayAnimationEngine;
    mw::PhysicsEngine m_PhysicsEngine;
    mw::AgentEngine m_AgentEngine;
    mw::CollisionPoolMap m_CollisionPoolMap;
    mw::AnimDataMap m_AnimDataMap;
    mw::AgentFactoryManager m_AgentFactoryManager;
    ScrollerView m_View;
    std::uint8_t m_StepsPerFrame;
    std::uint8_t m_IterationsPerStep;
    std::uint32_t m_CellHeight;
    std::uint32_t m_CellWidth;
    std::uint32_t m_SceneId;
    mw::FixedPoint m_Unused;
    mw::StopWatch m_StopWatch;
    mw::ScrollableQuad m_Background;
    StringTable m_StringTable;
    std::unique_ptr<mw::Path[]> m_pPaths;
    std::uint32_t m_PathCount;
    Geometry m_WallGeometry;
    Geometry m_LadderGeometry;
    Geometry m_PassThroughGeometry;
    Arena* m_pGlobalArena;
    AutomaticArena* m_pAutomaticArena;
    std::map<std::int32_t, Arena*> m_Arenas;
    mw::Rectangle m_WorldBounds;
    std::uint8_t m_bLevelLoaded;
    mw::DeletionWatch m_ArenaWatch;
};

} // namespace mwfw

#endif
