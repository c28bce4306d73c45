// Feeds arbitrary bytes to a side-scroller as its ".fun" level file, with every geometry
// pool and the framework's spawn points; then loads the numbered arenas, runs a few
// frames and unloads. Nothing may over-read, leak or be deleted twice, and unloading
// must leave the pools and the agent engine empty. One scene serves many inputs, as a
// scene serves a level loaded again; it is renewed before its string table grows large.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "engine/core/HashString.h"
#include "engine/physics/collision/CollisionPool.h"
#include "framework/level/Arena.h"
#include "framework/level/ScrollerScene.h"
#include "framework/level/SpawnPointFactory.h"
#include "fuzz/support/Scratch.h"

namespace {

class FuzzLevel : public mwfw::ScrollerScene {
public:
    FuzzLevel() : mwfw::ScrollerScene(1) {}
    std::uint32_t GetNumViews() override { return 1; }
    std::string GetLevelFunFile(std::uint32_t) const override { return "Fuzz"; }
    std::string GetLevelBackgroundFile(std::uint32_t) const override { return ""; }
    void RegisterFactories() override { m_AgentFactoryManager.Register(new mwfw::SpawnPointFactory()); }
    void SetupPhysics() override {
        m_CollisionPoolMap.AddDefinition("Wall", 0xFFFFFFFFu, false);
        m_CollisionPoolMap.AddDefinition("Ladder", 0xFFFFFFFFu, false);
        m_CollisionPoolMap.AddDefinition("PassThrough", 0xFFFFFFFFu, false);
    }
    // No display here: the background is not drawn.
    void LoadBackgrounds(const std::string&) override {}
    std::uint32_t PooledHulls() {
        std::uint32_t n = 0;
        for (const char* name : {"Wall", "Ladder", "PassThrough"}) {
            n += m_CollisionPoolMap.GetPool(mw::HashString(name))->GetHullCount();
        }
        return n;
    }
};

const std::string& LevelPath() {
    static const std::string path = fuzzsupport::ScratchPath("level.fun");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::PutFile(LevelPath(), data, size);

    static FuzzLevel* s_level = nullptr;
    if (s_level && s_level->GetStringTable().GetCount() > 4096) {
        delete s_level;
        s_level = nullptr;
    }
    if (!s_level) {
        s_level = new FuzzLevel();
        s_level->SetupPhysics();
        s_level->RegisterFactories();
    }
    FuzzLevel& level = *s_level;
    level.LoadLevel(LevelPath());
    for (const auto& arena : level.GetArenas()) arena.second->Load();
    for (int frame = 0; frame < 3; ++frame) level.Update(16);
    for (std::uint32_t i = 0; i < level.GetStringTable().GetCount() + 1; ++i) level.GetStringTable().GetString(i);
    level.UnloadLevel();
    if (level.PooledHulls() != 0 || level.GetAgentEngine().GetAgentCount() != 0) std::abort();
    return 0;
}
