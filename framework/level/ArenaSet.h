#ifndef MWFW_ARENASET_H
#define MWFW_ARENASET_H

#include <cstdint>
#include <functional>
#include <istream>
#include <map>

#include "engine/agent/DeletionWatch.h"

namespace mw {
class Agent;
class AgentEngine;
class ContextPool;
class Scene;
}

namespace mwfw {

class Arena;
class AutomaticArena;

// The arenas of a side-scrolling level, as a scene holds them: the numbered arenas, the
// global arena and the automatic arena, all owned. It reads the level's arena chunks,
// loads the standing arenas into the scene's agent engine, releases everything at unload,
// and forgets an arena that the agent engine deletes (one of its agents destroyed it).
//
// The agent engine is the one in the scene's context pool, looked up at each use: a
// subclass may fill the pool after this set is built, or leave it without an engine.
class ArenaSet {
public:
    // What the owning scene makes of the parts it differs on.
    struct Rules {
        // False: an "AutomaticArena" chunk is read whole and dropped.
        bool buildsAutomaticArena;
        // Cell size of the automatic arena, whole pixels (0 = chosen from level and screen).
        std::uint32_t cellWidth;
        std::uint32_t cellHeight;
        // True: a deleted numbered arena leaves its number in the table, empty, so a walk
        // that goes by number keeps its place; false: the number is erased.
        bool keepsDeletedNumbers;
        // True: ReleaseAll releases the numbered arenas before the global one.
        bool releasesNumberedFirst;
    };

    // Told after a deleted arena was dropped from the set, for pointers the scene keeps.
    using ForgetHook = std::function<void(mw::Agent*)>;

    ArenaSet(mw::Scene& scene, const mw::ContextPool& pool, const Rules& rules, ForgetHook onForgotten = nullptr);
    ArenaSet(const ArenaSet&) = delete;
    ArenaSet& operator=(const ArenaSet&) = delete;

    // True for the three chunk kinds that hold an arena body.
    static bool IsArenaChunk(std::uint32_t chunkId);
    // Reads one arena chunk (IsArenaChunk) into the set. Returns false for a chunk the
    // rules drop, true otherwise; a malformed body builds nothing.
    bool ReadChunk(std::uint32_t chunkId, std::istream& stream);

    // Loads the global arena, then the automatic arena, each into the agent engine, and
    // lets the engine take them in. The numbered arenas are left to the scene.
    void LoadStandingArenas();
    // Loads one arena and gives it to the agent engine; nothing for null.
    void LoadArena(Arena* arena);
    // Unloads, takes out of the agent engine and deletes every arena; the table is empty.
    void ReleaseAll();

    // Each arena's physics hook: global, automatic, then the numbered ones in number order.
    void PrePhysics();
    void PostPhysics();

    mw::AgentEngine* GetAgentEngine() const;
    Arena* GetGlobal() const { return m_pGlobal; }
    AutomaticArena* GetAutomatic() const { return m_pAutomatic; }
    const std::map<std::int32_t, Arena*>& GetNumbered() const { return m_Numbered; }
    // The numbered arena under that number, or null (none there, or deleted).
    Arena* GetNumbered(std::int32_t number) const;
    std::int32_t GetNumberedCount() const { return static_cast<std::int32_t>(m_Numbered.size()); }

private:
    void Release(Arena*& arena);
    void Forget(mw::Agent* arena);

    mw::Scene& m_Scene;
    const mw::ContextPool& m_ContextPool;
    Rules m_Rules;
    ForgetHook m_OnForgotten;
    std::map<std::int32_t, Arena*> m_Numbered;
    Arena* m_pGlobal;
    AutomaticArena* m_pAutomatic;
    mw::DeletionWatch m_Watch;
};

} // namespace mwfw

#endif
