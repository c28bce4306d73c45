#include "framework/level/ArenaSet.h"

#include "engine/agent/AgentEngine.h"
#include "engine/core/EventData.h"
#include "engine/level/LevelLoader.h"
#include "engine/scene/AgentContext.h"
#include "engine/scene/ContextPool.h"
#include "framework/level/Arena.h"
#include "framework/level/AutomaticArena.h"

namespace mwfw {

ArenaSet::ArenaSet(mw::Scene& scene, const mw::ContextPool& pool, const Rules& rules, ForgetHook onForgotten)
    : m_Scene(scene),
      m_ContextPool(pool),
      m_Rules(rules),
      m_OnForgotten(std::move(onForgotten)),
      m_pGlobal(nullptr),
      m_pAutomatic(nullptr),
      m_Watch([this](mw::Agent* arena) { Forget(arena); }) {}

mw::AgentEngine* ArenaSet::GetAgentEngine() const {
    return m_ContextPool.m_pAgentContext ? m_ContextPool.m_pAgentContext->m_pAgentEngine : nullptr;
}

bool ArenaSet::IsArenaChunk(std::uint32_t chunkId) {
    return chunkId == mw::LevelLoader::kArena || chunkId == mw::LevelLoader::kGlobal ||
           chunkId == mw::LevelLoader::kAutomaticArena;
}

bool ArenaSet::ReadChunk(std::uint32_t chunkId, std::istream& stream) {
    if (chunkId == mw::LevelLoader::kAutomaticArena && !m_Rules.buildsAutomaticArena) {
        // Read whole even though it is dropped: its fields would otherwise be taken
        // for chunk ids by the loader.
        Arena skipped(m_Scene, stream);
        return false;
    }
    // The body is read in full before anything is stored, so a malformed chunk leaves
    // the set as it was; the loader sees the stream's failure and stops there.
    Arena* arena = chunkId == mw::LevelLoader::kAutomaticArena
                       ? new AutomaticArena(m_Scene, stream, m_Rules.cellWidth, m_Rules.cellHeight)
                       : new Arena(m_Scene, stream);
    if (!arena->IsReadOk()) {
        delete arena;
        return true;
    }
    switch (chunkId) {
    case mw::LevelLoader::kArena: {
        // Numbered in file order. The number is the table's size: deletions cannot
        // happen while the level loads, so the numbers read so far run 0 .. size - 1.
        const std::int32_t number = GetNumberedCount();
        m_Numbered[number] = arena;
        // The number is given before Init so the arena is whole by the time it counts
        // as initialised; Init does not switch it on, as it is not loaded yet.
        arena->SetArenaIndex(number);
        break;
    }
    case mw::LevelLoader::kGlobal:
        // A later chunk replaces the earlier arena, which must not leak.
        Release(m_pGlobal);
        m_pGlobal = arena;
        break;
    default: {
        Arena* old = m_pAutomatic;
        m_pAutomatic = nullptr;
        Release(old);
        m_pAutomatic = static_cast<AutomaticArena*>(arena);
        break;
    }
    }
    // Watched from the moment the set holds it: an agent may destroy its arena in its
    // first update, and the engine then deletes it behind the set's back.
    m_Watch.Watch(arena);
    arena->Init();
    return true;
}

void ArenaSet::LoadArena(Arena* arena) {
    if (!arena) return;
    arena->Load();
    if (mw::AgentEngine* engine = GetAgentEngine()) engine->AddAgent(arena);
}

void ArenaSet::LoadStandingArenas() {
    LoadArena(m_pGlobal);
    LoadArena(m_pAutomatic);
    // Additions are queued while the engine might be updating; taking them in now puts
    // the standing arenas in its list before the scene's first frame.
    if (mw::AgentEngine* engine = GetAgentEngine()) engine->Update(0);
}

void ArenaSet::Release(Arena*& arena) {
    if (!arena) return;
    arena->Unload();
    if (mw::AgentEngine* engine = GetAgentEngine()) engine->DoRemoveAgent(arena);
    // This deletion is the set's own: it must not come back to Forget.
    m_Watch.Unwatch(arena);
    // Anything else still holding it (a queued request) forgets it before it goes.
    arena->FireEvent(arena, mw::EventData(mw::Agent::kEventDeleted, 0));
    delete arena;
    arena = nullptr;
}

void ArenaSet::ReleaseAll() {
    // The order is the owning scene's: agents being destroyed may still reach agents of
    // another arena (a trigger its player), so which arena goes first shows.
    if (m_Rules.releasesNumberedFirst) {
        for (auto& entry : m_Numbered) Release(entry.second);
        m_Numbered.clear();
    }
    Release(m_pGlobal);
    Arena* automatic = m_pAutomatic;
    m_pAutomatic = nullptr;
    Release(automatic);
    for (auto& entry : m_Numbered) Release(entry.second);
    m_Numbered.clear();
}

void ArenaSet::Forget(mw::Agent* arena) {
    if (arena == m_pGlobal) m_pGlobal = nullptr;
    if (arena == static_cast<Arena*>(m_pAutomatic)) m_pAutomatic = nullptr;
    for (auto it = m_Numbered.begin(); it != m_Numbered.end();) {
        if (it->second != arena) {
            ++it;
        } else if (m_Rules.keepsDeletedNumbers) {
            it->second = nullptr;
            ++it;
        } else {
            it = m_Numbered.erase(it);
        }
    }
    if (m_OnForgotten) m_OnForgotten(arena);
}

Arena* ArenaSet::GetNumbered(std::int32_t number) const {
    const auto it = m_Numbered.find(number);
    return it == m_Numbered.end() ? nullptr : it->second;
}

void ArenaSet::PrePhysics() {
    if (m_pGlobal) m_pGlobal->PrePhysics();
    if (m_pAutomatic) m_pAutomatic->PrePhysics();
    for (auto& entry : m_Numbered) {
        if (entry.second) entry.second->PrePhysics();
    }
}

void ArenaSet::PostPhysics() {
    if (m_pGlobal) m_pGlobal->PostPhysics();
    if (m_pAutomatic) m_pAutomatic->PostPhysics();
    for (auto& entry : m_Numbered) {
        if (entry.second) entry.second->PostPhysics();
    }
}

} // namespace mwfw
