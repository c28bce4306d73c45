#ifndef MWFW_WORLDSCENE_H
#define MWFW_WORLDSCENE_H

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/agent/AgentFactoryManager.h"
#include "engine/agent/DeletionWatch.h"
#include "engine/core/EventSource.h"
#include "engine/core/Path.h"
#include "engine/core/StopWatch.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Rectangle.h"
#include "engine/physics/Particle.h"
#include "engine/physics/RectangleHull.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/Scene.h"
#include "engine/view/ScrollableQuad.h"
#include "framework/level/StringTable.h"
#include "framework/world/LockHolder.h"

namespace mw {
class AgentEngine;
class Camera;
class Character;
class LevelLoader;
}

namespace mwfw {

class Arena;
class WorldSceneView;

// A side-scrolling scene that walks the player through a level arena by arena: only the
// current arena and the next are loaded, the world bounds follow them, and when the
// camera has scrolled past the current arena (or a transition is asked for) the next
// becomes current and the one after it is loaded. It also draws a tiled foreground over
// the background when the level has one, and keeps a game lock that decides whose
// updates run.
//
// An arena that the agent engine deletes (one of its agents destroyed it) is forgotten:
// its number stays in the table, empty. Without a next arena the world ends as usual;
// without a current one the walk stays where it is.
//
// The subclass supplies the engines (it fills the context pool), its view, SetupWorld
// (usually LoadLevel then InitCurrentArenas) and FinishWorld, calls TransitionArenas as
// the camera moves, and unloads the level in its own destructor while its engines live.
class WorldScene : public mw::Scene, public mw::EventSource<WorldScene> {
    MW_DECLARE_RTTI
public:
    explicit WorldScene(std::uint32_t sceneId);
    ~WorldScene() override;

    void Update(std::uint32_t ms) override;
    void Enter() override;
    void Leave() override;
    mw::ContextPool* GetContextPool() override;
    mw::AgentFactoryManager* GetAgentFactoryManagerPtr() override;

    virtual void Draw(WorldSceneView& view);
    virtual void FinishLoad();
    virtual void Unload();
    virtual void PreLoadAssets();
    virtual void SetSceneLockDown(bool lockDown);
    virtual bool IsSceneLockedDown();
    virtual void FinishWorld() = 0;
    virtual const std::string& GetStringById(std::uint32_t index) const;
    virtual void SetupWorld() = 0;
    virtual void LoadLevel(const std::string& path);
    virtual void UnloadLevel();
    // The cheat keys, only where cheats are enabled: left shoulder held with d-pad right
    // finishes the world, with d-pad left goes to the next arena.
    virtual bool HandleInput(WorldSceneView& view);
    // Asks for a transition when there is a next arena; otherwise finishes the world.
    virtual void GotoNextArena();
    virtual void UpdateBackgrounds(WorldSceneView& view);
    virtual void AcquireGameLock(LockHolder::eLockHolder holder);
    virtual void ReleaseGameLock(LockHolder::eLockHolder holder);
    virtual bool HasPermissionToUpdate(LockHolder::eLockHolder holder) const;
    virtual bool FunFileLoaderCallback(mw::LevelLoader* loader, std::uint32_t chunkId, std::istringstream& stream);
    virtual void SetupArenaBarrier();
    virtual void RemoveArenaBarrier();
    virtual void MoveArenaBarrier();
    virtual void UpdateViewLogic(std::uint32_t ms);
    virtual void RegisterFactories();
    // The background, and its "_FG" foreground when both of its files are there.
    virtual void LoadBackgrounds(const std::string& name);
    // Loads the current arena and the next one; nothing without numbered arenas.
    virtual void InitCurrentArenas();
    virtual void TransitionArenas(WorldSceneView& view);
    virtual void ArenaTransitionOccurred();
    virtual void DrawBackgrounds(WorldSceneView& view);

    void TrackCharacter(mw::Camera* camera, mw::Character* character);
    // The place of the arena among the numbered arenas in number order, or -1.
    std::int32_t FindArenaIndex(Arena* arena);

    Arena* GetCurrentArena() const { return m_pCurrentArena; }
    Arena* GetNextArena() const { return m_pNextArena; }
    Arena* GetActiveArena() const { return m_pActiveArena; }
    Arena* GetGlobalArena() const { return m_pGlobalArena; }
    std::int32_t GetArenaCounter() const { return m_ArenaCounter; }
    void SetArenaCounter(std::int32_t counter) { m_ArenaCounter = counter; }
    const std::map<std::int32_t, Arena*>& GetArenas() const { return m_Arenas; }
    const mw::Rectangle& GetWorldBounds() const { return m_WorldBounds; }
    const mw::StopWatch& GetStopWatch() const { return m_StopWatch; }
    bool HasForeground() const { return m_bHasForeground; }
    bool IsLevelLoaded() const { return m_bLevelLoaded; }
    void ForceTransition() { m_bForcedTransition = true; }
    LockHolder::eLockHolder GetLockHolder() const { return m_LockHolder; }
    StringTable& GetStringTable() { return m_StringTable; }
    std::uint32_t GetPathCount() const { return m_PathCount; }
    mw::Character* GetTrackedCharacter() const { return m_pTrackedCharacter; }

protected:
    struct Barrier {
        mw::Particle particle;
        mw::RectangleHull hull;
    };

    mw::AgentEngine* AgentEngine() const;
    void LoadArena(Arena* arena);
    void ReleaseArena(Arena*& arena);
    // Drops every pointer to an arena that is being deleted elsewhere.
    void ForgetArena(mw::Agent* arena);
    void SetBoundsFrom(const Arena& arena);

    Barrier m_Barriers[3];
    mw::StopWatch m_StopWatch;
    mw::ContextPool m_ContextPool;
    mw::ScrollableQuad m_Background;
    mw::ScrollableQuad m_Foreground;
    bool m_bHasForeground;
    StringTable m_StringTable;
    std::unique_ptr<mw::Path[]> m_pPaths;
    std::uint32_t m_PathCount;
    std::map<std::int32_t, Arena*> m_Arenas;
    Arena* m_pGlobalArena;
    Arena* m_pCurrentArena;
    Arena* m_pNextArena;
    Arena* m_pActiveArena;
    std::int32_t m_ArenaCounter;
    mw::Rectangle m_WorldBounds;
    mw::AgentFactoryManager m_AgentFactoryManager;
    mw::FixedPoint m_Unused;
    std::uint32_t m_SceneId;
    LockHolder::eLockHolder m_LockHolder;
    bool m_bLevelLoaded;
    bool m_bSceneLockDown;
    bool m_bNextArenaRequested;
    bool m_bForcedTransition;
    mw::Character* m_pTrackedCharacter;
    mw::DeletionWatch m_ArenaWatch;
};

} // namespace mwfw

#endif
