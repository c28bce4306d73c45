// The arena set both side-scrolling scenes keep: reading the arena chunks under each
// scene's rules, loading the standing arenas, forgetting an arena its own agent deleted,
// and the order in which everything is released.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EventData.h"
#include "engine/core/EventSource.h"
#include "engine/level/LevelLoader.h"
#include "framework/level/Arena.h"
#include "framework/level/ArenaSet.h"
#include "framework/level/AutomaticArena.h"
#include "tests/framework/level/LevelTestKit.h"
#include "tests/support/FunWriter.h"

using leveltest::ArenaScene;
using leveltest::Ledger;
using leveltest::Prop;
using leveltest::PropFactory;
using testsupport::FunArena;
using testsupport::FunArenaBody;
using testsupport::FunSpawn;

namespace {

// A prop that destroys the arena holding it on its first update.
class Breaker : public Prop {
public:
    using Prop::Prop;
    void Update(std::uint32_t ms) override {
        Prop::Update(ms);
        if (GetParent() && GetParent()->IsValid()) GetParent()->Destroy();
    }
};

class BreakerFactory : public mw::AgentFactory {
public:
    explicit BreakerFactory(Ledger& ledger) : m_ledger(ledger) {}
    mw::Agent* CreateAgent(mw::AgentEntry* entry, const mw::AgentStyle* style,
                           const mw::AttributeList& attributes) override {
        mw::ContextPool* pool = GetEntryPool(entry);
        if (!pool) return nullptr;
        Breaker* breaker = new Breaker(*pool, m_ledger);
        Finish(breaker, entry, style, attributes, true);
        return breaker;
    }
    std::uint32_t GetElementTypeId() const override { return mw::HashString("Breaker"); }

private:
    Ledger& m_ledger;
};

// Names the arenas in the order their deletion is announced.
class DeletionLog : public mw::EventListener<mw::Agent> {
public:
    void Name(mw::Agent* arena, const std::string& name) {
        if (!arena) return;
        m_names.push_back({arena, name});
        arena->AddListener(this);
    }
    void OnEventOccurred(mw::Agent* agent, const mw::EventData* data) override {
        if (!data || data->type != mw::Agent::kEventDeleted) return;
        for (const auto& n : m_names) {
            if (n.first == agent) order.push_back(n.second);
        }
    }
    std::vector<std::string> order;

private:
    std::vector<std::pair<mw::Agent*, std::string>> m_names;
};

FunArena WithOne(const char* kind, int left) {
    FunArena a = FunArena::Bounds(left, left + 479, 0, 271);
    a.spawns.push_back(FunSpawn::At(kind, left + 100, 150));
    return a;
}

bool InEngine(const mw::AgentEngine& engine, const mw::Agent* agent) {
    const auto& agents = engine.GetAgents();
    return std::find(agents.begin(), agents.end(), agent) != agents.end();
}

} // namespace

TEST(ArenaSet, EachScenesRulesFromReadingToRelease) {
    struct Case {
        const char* name;
        mwfw::ArenaSet::Rules rules;
        std::vector<std::string> releaseOrder; // after arena 1 was deleted by its agent
    };
    const Case cases[] = {
        {"side-scroller", {true, 240, 136, false, false}, {"global", "automatic", "0", "2"}},
        {"arena walk", {false, 0, 0, true, true}, {"0", "2", "global"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ledger ledger;
        ArenaScene scene;
        scene.factories.Register(new PropFactory(ledger));
        scene.factories.Register(new BreakerFactory(ledger));
        std::vector<mw::Agent*> forgotten;
        {
            mwfw::ArenaSet set(scene, scene.pool, c.rules, [&](mw::Agent* a) { forgotten.push_back(a); });

            // The loader hands each id over with the stream just past it; a dropped chunk
            // must still be read whole, or its fields would be taken for chunk ids.
            std::istringstream in(FunArenaBody(WithOne("Prop", 0)) + FunArenaBody(WithOne("Prop", 0)) +
                                  FunArenaBody(WithOne("Breaker", 480)) + FunArenaBody(WithOne("Prop", 960)) +
                                  FunArenaBody(WithOne("Prop", 0)) + " 777\n");
            EXPECT_TRUE(set.ReadChunk(mw::LevelLoader::kGlobal, in));
            for (int i = 0; i < 3; ++i) EXPECT_TRUE(set.ReadChunk(mw::LevelLoader::kArena, in));
            EXPECT_EQ(c.rules.buildsAutomaticArena, set.ReadChunk(mw::LevelLoader::kAutomaticArena, in));
            std::uint32_t next = 0;
            ASSERT_TRUE(in >> next);
            EXPECT_EQ(777u, next);

            ASSERT_EQ(3, set.GetNumberedCount());
            for (int i = 0; i < 3; ++i) {
                mwfw::Arena* arena = set.GetNumbered(i);
                ASSERT_NE(nullptr, arena);
                EXPECT_EQ(i, arena->GetArenaIndex());
                EXPECT_TRUE(arena->IsInitialised());
            }
            ASSERT_NE(nullptr, set.GetGlobal());
            EXPECT_EQ(c.rules.buildsAutomaticArena, set.GetAutomatic() != nullptr);

            // Standing arenas are loaded and in the engine; numbered ones wait.
            set.LoadStandingArenas();
            EXPECT_TRUE(set.GetGlobal()->IsLoaded());
            EXPECT_TRUE(InEngine(scene.engine, set.GetGlobal()));
            EXPECT_EQ(c.rules.buildsAutomaticArena, InEngine(scene.engine, set.GetAutomatic()));
            for (int i = 0; i < 3; ++i) EXPECT_FALSE(set.GetNumbered(i)->IsLoaded());

            // Arena 1's breaker destroys it; the engine deletes it behind the set's back.
            mwfw::Arena* doomed = set.GetNumbered(1);
            set.LoadArena(doomed);
            for (int frame = 0; frame < 3; ++frame) scene.engine.Update(16);
            ASSERT_EQ(1u, forgotten.size());
            EXPECT_EQ(static_cast<mw::Agent*>(doomed), forgotten[0]);
            EXPECT_EQ(nullptr, set.GetNumbered(1));
            EXPECT_EQ(c.rules.keepsDeletedNumbers ? 3 : 2, set.GetNumberedCount());
            EXPECT_EQ(c.rules.keepsDeletedNumbers, set.GetNumbered().count(1) == 1);
            EXPECT_NE(nullptr, set.GetNumbered(2));

            DeletionLog log;
            log.Name(set.GetGlobal(), "global");
            log.Name(set.GetAutomatic(), "automatic");
            log.Name(set.GetNumbered(0), "0");
            log.Name(set.GetNumbered(2), "2");
            set.ReleaseAll();
            EXPECT_EQ(c.releaseOrder, log.order);
            EXPECT_EQ(0, set.GetNumberedCount());
            EXPECT_EQ(nullptr, set.GetGlobal());
            EXPECT_EQ(nullptr, set.GetAutomatic());
            EXPECT_EQ(0u, scene.engine.GetAgentCount());
            // The set's own deletions are not reported back as forgotten arenas.
            EXPECT_EQ(1u, forgotten.size());
        }
        EXPECT_TRUE(ledger.AllDeletedOnce());
    }
}
