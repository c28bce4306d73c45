// Containers and the agent engine: the update pass, queued requests, pause, lookups.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/agent/AgentContainer.h"
#include "engine/agent/AgentEngine.h"
#include "engine/agent/Entity.h"
#include "engine/anim/Animation.h"
#include "engine/math/Rectangle.h"
#include "tests/engine/agent/AgentTestKit.h"

using agenttest::Log;
using agenttest::Only;
using agenttest::RecordingAgent;

namespace {

// A container with an owner and three agents a, b and c (not yet added unless a case
// adds them). Agents deleted by the container log "<name>.~"; the fixture deletes the
// ones still alive at the end.
struct Stage {
    // Members are built from top to bottom and torn down in reverse, so the pool and the log come
    // first. The owner and the agents are constructed with both, the container needs the owner's
    // address, and all of them must find the log alive until the end.
    mw::ContextPool pool;
    Log log;
    RecordingAgent owner{pool, log, "owner"};
    mw::AgentContainer container{&owner};
    RecordingAgent* a = new RecordingAgent(pool, log, "a");
    RecordingAgent* b = new RecordingAgent(pool, log, "b");
    RecordingAgent* c = new RecordingAgent(pool, log, "c");

    // Empties the container first, so that it holds no pointer to an agent deleted below. The log
    // then decides who is left: an agent with a "~" line is already gone. A case must therefore
    // not clear the log after an agent has been deleted, or that agent would be deleted a second
    // time here.
    ~Stage() {
        container.RemoveAllAgents();
        if (!Deleted("a")) delete a;
        if (!Deleted("b")) delete b;
        if (!Deleted("c")) delete c;
    }
    // Compares whole lines, so for "b" only "b.~" counts and "b.Update" does not.
    bool Deleted(const std::string& name) const {
        for (const std::string& line : log) {
            if (line == name + ".~") return true;
        }
        return false;
    }
    // Each comparison adds 0 or 1, which lets a case demand exactly one deletion instead of at
    // least one.
    int DeleteCount(const std::string& name) const {
        int n = 0;
        for (const std::string& line : log) n += line == name + ".~";
        return n;
    }
    // The held agents' names in list order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // The cast relies on the fixture putting only RecordingAgents into its container. An empty
        // slot would show up as "null" and fail the comparison instead of crashing.
        for (mw::Agent* agent : container.GetAgents()) {
            names.push_back(agent ? static_cast<RecordingAgent*>(agent)->Name() : "null");
        }
        return names;
    }
    // Initialises each agent before adding it, giving the order a, b, c. Clearing the log
    // afterwards drops the lines of this setup, so a case sees only what it causes itself.
    void AddAll() {
        for (RecordingAgent* agent : {a, b, c}) {
            agent->Init();
            container.AddAgent(agent);
        }
        log.clear();
    }
};

} // namespace

// The second AddAgent must change nothing: one list entry and one listener remain.
TEST(AgentContainer, AddingSetsTheParentAndListensOnce) {
    Stage s;
    s.container.AddAgent(s.a);
    s.container.AddAgent(s.a);
    EXPECT_EQ((std::vector<std::string>{"a"}), s.Names());
    EXPECT_EQ(&s.owner, s.a->GetParent());
    EXPECT_EQ(1u, s.a->ListenerCount());

    // No pass is running, so the removal takes effect at once, without ProcessQueues.
    s.container.RemoveAgent(s.a);
    EXPECT_TRUE(s.Names().empty());
    EXPECT_EQ(nullptr, s.a->GetParent());
    // Its destruction no longer reaches the container.
    s.a->Destroy();
    // The container let the agent go before Destroy, so nobody deleted it and the fixture still
    // has to.
    EXPECT_FALSE(s.Deleted("a"));
}

// Requests made by the agents themselves during the update pass, as a table: what each
// agent does in its Update, what the list holds afterwards and who was deleted.
TEST(AgentContainer, RequestsDuringThePassApplyAfterItInTheOrderAsked) {
    // The script runs before the pass. Container calls made directly in it apply at once, while
    // calls inside an onUpdate handler are queued until the walk is over.
    struct Case {
        const char* name;
        std::function<void(Stage&)> script;  // sets onUpdate handlers
        std::vector<std::string> after;      // list after one Update
        std::vector<std::string> deleted;    // deleted exactly once each
        Log updates;                         // the Update calls of the pass
    };
    const Case cases[] = {
        {"an agent destroying itself is deinitialised, then deleted after the pass",
         [](Stage& s) { s.a->onUpdate = [&s] { s.a->Destroy(); }; },
         {"b", "c"},
         {"a"},
         {"a.Update", "b.Update", "c.Update"}},
        {"destroyed twice in one pass is deleted once",
         [](Stage& s) {
             // Two requests for c arrive by different routes, one from the agent and one through
             // the container. c is still updated in this pass, because the deletion waits for its
             // end.
             s.a->onUpdate = [&s] { s.c->Destroy(); };
             s.b->onUpdate = [&s] { s.container.DestroyAgent(s.c); };
         },
         {"a", "b"},
         {"c"},
         {"a.Update", "b.Update", "c.Update"}},
        {"an added agent is not updated in the pass that adds it",
         [](Stage& s) {
             // c leaves before the pass, so the handler's AddAgent is a real addition. It lands at
             // the end of the list, and "c.Update" is missing from the expected calls.
             s.container.RemoveAgent(s.c);
             s.a->onUpdate = [&s] { s.container.AddAgent(s.c); };
         },
         {"a", "b", "c"},
         {},
         {"a.Update", "b.Update"}},
        {"added then removed in one pass ends outside",
         [](Stage& s) {
             s.container.RemoveAgent(s.c);
             // The requests are applied in the order asked, so the later removal wins and c is
             // left for the fixture to delete.
             s.a->onUpdate = [&s] {
                 s.container.AddAgent(s.c);
                 s.container.RemoveAgent(s.c);
             };
         },
         {"a", "b"},
         {},
         {"a.Update", "b.Update"}},
        {"removed then added in one pass ends inside, at the end",
         [](Stage& s) {
             // The two requests do not cancel out: a moves from the front to the back, and a, b, c
             // becomes b, c, a. The walk under way still visits all three in the old order.
             s.a->onUpdate = [&s] {
                 s.container.RemoveAgent(s.a);
                 s.container.AddAgent(s.a);
             };
         },
         {"b", "c", "a"},
         {},
         {"a.Update", "b.Update", "c.Update"}},
        {"added then destroyed in one pass is deleted and not listed",
         [](Stage& s) {
             s.container.RemoveAgent(s.c);
             // When the destroy request comes, c is not in the list yet, only waiting to be added.
             // That is enough for the container to delete it, unlike the case further down where
             // no addition is waiting.
             s.a->onUpdate = [&s] {
                 s.container.AddAgent(s.c);
                 s.container.DestroyAgent(s.c);
             };
         },
         {"a", "b"},
         {"c"},
         {"a.Update", "b.Update"}},
        {"destroyed then added in one pass is deleted and not added",
         [](Stage& s) {
             // Here the order asked does not decide: a destroy request beats an addition that
             // follows it. b still gets its Update before it is deleted.
             s.a->onUpdate = [&s] {
                 s.container.DestroyAgent(s.b);
                 s.container.AddAgent(s.b);
             };
         },
         {"a", "c"},
         {"b"},
         {"a.Update", "b.Update", "c.Update"}},
        {"removed then destroyed in one pass is still deleted",
         [](Stage& s) {
             // The second request comes from the agent and not through the container, so the
             // container must still hear of it while the removal is waiting.
             s.a->onUpdate = [&s] {
                 s.container.RemoveAgent(s.b);
                 s.b->Destroy();
             };
         },
         {"a", "c"},
         {"b"},
         {"a.Update", "b.Update", "c.Update"}},
        {"removed, added back and destroyed in one pass is deleted",
         [](Stage& s) {
             // c is in the list during the whole walk, so unlike in the earlier case that starts
             // with c outside, it is updated before it is deleted.
             s.a->onUpdate = [&s] {
                 s.container.RemoveAgent(s.c);
                 s.container.AddAgent(s.c);
                 s.container.DestroyAgent(s.c);
             };
         },
         {"a", "b"},
         {"c"},
         {"a.Update", "b.Update", "c.Update"}},
        {"a destroy request for an agent the container does not hold is ignored",
         [](Stage& s) {
             // c is neither held nor waiting to be added, so the container has no claim on it and
             // the fixture deletes it.
             s.container.RemoveAgent(s.c);
             s.a->onUpdate = [&s] { s.container.DestroyAgent(s.c); };
         },
         {"a", "b"},
         {},
         {"a.Update", "b.Update"}},
        {"a disabled agent stays listed and is skipped", [](Stage& s) { s.b->Enable(false); },
         {"a", "b", "c"}, {}, {"a.Update", "c.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own stage, since agents may be deleted and handlers stay set.
        Stage s;
        s.AddAll();
        c.script(s);
        // Drops what the script itself logged, such as the DisableImpl line from disabling b.
        s.log.clear();
        s.container.Update(16);
        EXPECT_EQ(c.after, s.Names());
        EXPECT_EQ(c.updates, Only(s.log, ".Update"));
        for (const std::string name : {"a", "b", "c"}) {
            // Agents not named in the case must show no deletion at all, so an extra one fails as
            // surely as a missing one.
            const bool expected = std::find(c.deleted.begin(), c.deleted.end(), name) != c.deleted.end();
            EXPECT_EQ(expected ? 1 : 0, s.DeleteCount(name)) << name;
            if (expected) {
                // Deinit (with its detach) comes before the deletion.
                Log mine;
                for (const std::string& line : s.log) {
                    // Keeps the lines that start with the name and a dot, except the update. For a
                    // that destroys itself, "a.Update" is dropped and "a.Deinit", "a.DisableImpl"
                    // and "a.~" remain.
                    if (line.compare(0, name.size() + 1, name + ".") == 0 && line != name + ".Update") {
                        mine.push_back(line);
                    }
                }
                EXPECT_EQ((Log{name + ".Deinit", name + ".DisableImpl", name + ".~"}), mine);
            }
        }
        // Update applies its own queue before it returns, so no ProcessQueues call is needed here.
        EXPECT_EQ(0u, s.container.GetPendingRequestCount());
    }
}

TEST(AgentContainer, PauseStopsUpdatesButNotQueuedRequests) {
    Stage s;
    s.AddAll();
    // This handler does not run until the pass after Resume, which is why c is still listed in the
    // first check.
    s.a->onUpdate = [&s] { s.container.RemoveAgent(s.c); };
    // Raising the flag by hand puts the container in the state of a running pass, so the removal
    // of b is queued. Lowering it again does not apply the queue; the paused Update below does.
    s.container.SetUpdating(true);
    s.container.RemoveAgent(s.b);
    s.container.SetUpdating(false);
    s.container.Pause();
    EXPECT_TRUE(s.container.IsPaused());
    s.container.Update(16);
    EXPECT_TRUE(Only(s.log, ".Update").empty());
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), s.Names());
    s.container.Resume();
    // a asks for the removal of c during this pass, so c is still updated and leaves afterwards.
    s.container.Update(16);
    EXPECT_EQ((Log{"a.Update", "c.Update"}), Only(s.log, ".Update"));
    EXPECT_EQ((std::vector<std::string>{"a"}), s.Names());
}

TEST(AgentContainer, DestroyOutsideThePassDeletesAtOnceAndIgnoresStrangers) {
    Stage s;
    s.AddAll();
    // Outside a pass b is deleted before Destroy returns. From here on only the log and the list
    // may be consulted, not b itself.
    s.b->Destroy();
    EXPECT_EQ(1, s.DeleteCount("b"));
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), s.Names());
    // Once removed, c is a stranger to the container, and the destroy request must leave it alone.
    s.container.RemoveAgent(s.c);
    s.container.DestroyAgent(s.c);
    EXPECT_EQ(0, s.DeleteCount("c"));
}

TEST(AgentContainer, DeinitAllAndDestroyAll) {
    Stage s;
    s.AddAll();
    // Deinitialising goes through the agents in list order and keeps them all in the list, as the
    // count of 3 shows.
    s.container.DeinitAllAgents();
    EXPECT_EQ((Log{"a.Deinit", "a.DisableImpl", "b.Deinit", "b.DisableImpl", "c.Deinit", "c.DisableImpl"}), s.log);
    EXPECT_EQ(3u, s.container.GetAgentCount());
    // Cleared before the deletions, never after them: the fixture needs the "~" lines to know that
    // the agents are gone.
    s.log.clear();
    s.container.DestroyAllAgents();
    // No Destroy and no Deinit: the agents are only let go and deleted.
    EXPECT_EQ((Log{"a.~", "b.~", "c.~"}), s.log);
    EXPECT_EQ(0u, s.container.GetAgentCount());
}

TEST(AgentContainer, AnAgentHeldTwiceIsDeletedByOneAndForgottenByTheOther) {
    // The flags say which container counts as walking when b is destroyed, and so which one has to
    // put off its part.
    struct Case {
        const char* name;
        bool firstUpdating;
        bool secondUpdating;
    };
    const Case cases[] = {{"neither walking", false, false},
                          {"deleting holder walking", true, false},
                          {"listing holder walking", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        // Declared after the stage and so destroyed before it, while the shared owner is still
        // alive.
        mw::AgentContainer other(&s.owner);
        s.AddAll();
        other.AddAgent(s.b);
        s.container.SetUpdating(c.firstUpdating);
        other.SetUpdating(c.secondUpdating);
        s.b->Destroy();
        s.container.SetUpdating(false);
        other.SetUpdating(false);
        // A container that was walking settles its waiting requests here. When neither was
        // walking, b is already gone and these calls must find nothing left to do.
        s.container.ProcessQueues();
        other.ProcessQueues();
        EXPECT_EQ(1, s.DeleteCount("b"));
        // b has been deleted by now, so ContainsAgent may compare the pointer but must not read
        // through it.
        EXPECT_FALSE(s.container.ContainsAgent(s.b) || other.ContainsAgent(s.b));
        EXPECT_EQ(0u, other.GetAgentCount());
        EXPECT_EQ((std::vector<std::string>{"a", "c"}), s.Names());
    }
}

// An agent handed from one walking container to another, and destroyed in the same pass:
// whichever applies its queue first deletes it, and the other neither keeps nor adds it.
TEST(AgentContainer, AnAgentHandedOverAndDestroyedInOnePassIsDeletedOnce) {
    struct Case {
        const char* name;
        bool receiverFirst; // which queue is applied first
        bool destroyedByReceiver;
    };
    const Case cases[] = {{"giver applies first", false, false},
                          {"receiver applies first", true, false},
                          {"destroyed through the receiver, giver first", false, true},
                          {"destroyed through the receiver, receiver first", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        mw::AgentContainer receiver(&s.owner);
        s.AddAll();
        // With both containers walking, the removal, the addition and the destruction are all
        // queued, and the order of the ProcessQueues calls below decides who acts first.
        s.container.SetUpdating(true);
        receiver.SetUpdating(true);
        s.container.RemoveAgent(s.b);
        receiver.AddAgent(s.b);
        if (c.destroyedByReceiver) {
            // The receiver has only a waiting addition for b at this point, and must accept the
            // request all the same.
            receiver.DestroyAgent(s.b);
        } else {
            s.b->Destroy();
        }
        s.container.SetUpdating(false);
        receiver.SetUpdating(false);
        if (c.receiverFirst) receiver.ProcessQueues();
        s.container.ProcessQueues();
        if (!c.receiverFirst) receiver.ProcessQueues();
        // Through the receiver alone the giver only lets it go, and the receiver deletes it.
        EXPECT_EQ(1, s.DeleteCount("b"));
        EXPECT_EQ(0u, receiver.GetAgentCount());
        EXPECT_EQ((std::vector<std::string>{"a", "c"}), s.Names());
        // Neither queue may keep a request that names the deleted agent.
        EXPECT_EQ(0u, s.container.GetPendingRequestCount() + receiver.GetPendingRequestCount());
    }
}

TEST(AgentContainer, LookupsByPlaceAndName) {
    Stage s;
    s.AddAll();
    // The id attribute sets the agent's name, so a and c both answer to 5, and the lookup by name
    // returns a because it comes first in the list.
    s.a->HandleAction(mw::Agent::kKeyId, 5);
    s.c->HandleAction(mw::Agent::kKeyId, 5);
    EXPECT_EQ(s.a, s.container.GetAgentByName(5));
    EXPECT_EQ(nullptr, s.container.GetAgentByName(6));
    // This lookup takes a position counted from 0: 2 is the third agent, and 3 is one past the end
    // and gives null.
    EXPECT_EQ(s.c, s.container.GetAgentById(2));
    EXPECT_EQ(nullptr, s.container.GetAgentById(3));
    EXPECT_EQ(s.a, s.container.GetAgentByName<RecordingAgent>(5));
    // The name matches a, but a is not an Entity, so the typed lookup gives null instead of a
    // wrongly cast pointer.
    EXPECT_EQ(nullptr, s.container.GetAgentByName<mw::Entity>(5));
}

namespace {

// A square animation that is hit inside [x, x + 10) x [0, 10).
class SquareAnimation : public mw::Animation {
public:
    explicit SquareAnimation(int x) : m_x(x) {}
    void Update(std::uint32_t) override {}
    void Draw() override {}
    // The lower edges belong to the square and the upper ones do not: with x = 5, the point 5 is a
    // hit and 15 is not.
    bool HitTest(const mw::Vector2& p) const override {
        return p.x >= mw::FixedPoint(m_x) && p.x < mw::FixedPoint(m_x + 10) && p.y >= mw::FixedPoint(0) &&
               p.y < mw::FixedPoint(10);
    }

private:
    int m_x;
};

// An entity whose hit area comes from its animation alone. Setting a position has no effect, so
// the square stays where the constructor put it.
class SquareEntity : public mw::Entity {
public:
    SquareEntity(mw::ContextPool& pool, int x) : mw::Entity(pool), m_anim(x) {}
    void Update(std::uint32_t) override {}
    // The animation is a member, so the pointer is valid only as long as the entity lives.
    mw::Animation* GetAnimation() override { return &m_anim; }
    void SetPosition(const mw::Vector3&) override {}
    mw::Vector3 GetPosition() const override { return mw::Vector3(); }

private:
    SquareAnimation m_anim;
};

} // namespace

TEST(AgentEngine, FindEntityAtPointTakesTheFirstEnabledEntityHit) {
    mw::ContextPool pool;
    Log log;
    // Declared after the pool and the log, so its destructor deletes the agents while both still
    // exist.
    mw::AgentEngine engine;
    // Not an Entity, and first in the list, so the search has to step over it.
    RecordingAgent* plain = new RecordingAgent(pool, log, "plain");
    SquareEntity* left = new SquareEntity(pool, 0);
    SquareEntity* overlapping = new SquareEntity(pool, 5);
    engine.AddAgent(plain);
    engine.AddAgent(left);
    engine.AddAgent(overlapping);
    // The squares cover x from 0 to 10 and from 5 to 15, so 7 lies in both and the earlier one in
    // the list wins.
    EXPECT_EQ(left, engine.FindEntityAtPoint(mw::Vector2(mw::FixedPoint(7), mw::FixedPoint(5))));
    left->Enable(false);
    EXPECT_EQ(overlapping, engine.FindEntityAtPoint(mw::Vector2(mw::FixedPoint(7), mw::FixedPoint(5))));
    EXPECT_EQ(nullptr, engine.FindEntityAtPoint(mw::Vector2(mw::FixedPoint(30), mw::FixedPoint(5))));
    EXPECT_EQ(nullptr, engine.GetAgentById(3));
    // The engine deletes what it still holds.
}

TEST(AgentEngine, PrepareForUnloadReachesEveryAgentAndDestructionDeletesThem) {
    mw::ContextPool pool;
    Log log;
    struct Preparing : RecordingAgent {
        using RecordingAgent::RecordingAgent;
        void PrepareForUnload() override { prepared = true; }
        bool prepared = false;
    };
    Preparing* a = new Preparing(pool, log, "a");
    Preparing* b = new Preparing(pool, log, "b");
    {
        mw::AgentEngine engine;
        // The engine accepts agents that were never initialised, and gives them no parent.
        engine.AddAgent(a);
        engine.AddAgent(b);
        EXPECT_EQ(nullptr, a->GetParent());
        engine.PrepareForUnload();
        // Read inside the block, because the engine deletes both agents when the block ends.
        EXPECT_TRUE(a->prepared && b->prepared);
    }
    // Destruction logs the two deletions in list order and nothing else, with no Deinit before
    // them.
    EXPECT_EQ((Log{"a.~", "b.~"}), log);
}
