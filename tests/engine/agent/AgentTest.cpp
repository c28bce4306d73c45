// The agent base: lifecycle, enabling, destruction, attributes and styles.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/agent/Agent.h"
#include "engine/agent/AgentStyle.h"
#include "engine/agent/AttributeList.h"
#include "engine/core/HashString.h"
#include "tests/engine/agent/AgentTestKit.h"

using agenttest::Log;
using agenttest::RecordingAgent;
using agenttest::RecordingListener;

// Checks a single agent without any container: its starting values, when it attaches and detaches,
// whom it tells when destroyed, and how attributes reach it. The recording agent and listeners
// write each call to a shared log, and the tests compare that log with the expected order.
// Attributes arrive as pairs of a hashed key and a value, from a style or a placement list, and
// end up in HandleAction. Most agents here live on the stack, so Destroy marks them invalid and
// tells others but frees nothing.
TEST(Agent, StartsEnabledValidUninitialisedWithoutParent) {
    mw::ContextPool pool;
    Log log;
    RecordingAgent a(pool, log, "a");
    EXPECT_TRUE(a.IsEnabled());
    EXPECT_TRUE(a.IsValid());
    EXPECT_FALSE(a.IsInitialised());
    EXPECT_EQ(nullptr, a.GetParent());
    EXPECT_EQ(0u, a.GetName());
    // An unset index is all ones and not 0, because 0 is a valid index, while an unset name is 0.
    EXPECT_EQ(0xFFFFFFFFu, a.GetIndex());
    EXPECT_EQ(0xFFFFFFFFu, a.GetExtraId());
    EXPECT_EQ(&pool, &a.GetContextPool());
    EXPECT_EQ(mw::HashString("Agent"), mw::Agent::typeInfo.id);
    EXPECT_STREQ("Agent", mw::Agent::typeInfo.name);
    EXPECT_EQ(&mw::RTTIBase::typeInfo, mw::Agent::typeInfo.parent);
}

// Which attach and detach calls a run of lifecycle steps makes.
TEST(Agent, EnableImplAndDisableImplOnlyOnRealChangesWhileInitialised) {
    enum Step { kInit, kDeinit, kEnable, kDisable };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Only the attach and detach lines, in order; the Init and Deinit lines are filtered out
        // before comparing.
        Log impl;
    };
    const Case cases[] = {
        {"init of an enabled agent attaches", {kInit}, {"a.EnableImpl"}},
        {"enable of an enabled agent does nothing", {kInit, kEnable}, {"a.EnableImpl"}},
        {"disable then disable again detaches once", {kInit, kDisable, kDisable}, {"a.EnableImpl", "a.DisableImpl"}},
        {"enable before init only sets the flag", {kDisable, kEnable}, {}},
        {"init of a disabled agent attaches nothing", {kDisable, kInit}, {}},
        {"enabling it afterwards attaches once", {kDisable, kInit, kEnable, kEnable}, {"a.EnableImpl"}},
        {"deinit of a disabled agent detaches nothing", {kInit, kDisable, kDeinit}, {"a.EnableImpl", "a.DisableImpl"}},
        {"deinit of an enabled agent detaches", {kInit, kDeinit}, {"a.EnableImpl", "a.DisableImpl"}},
        {"after deinit enabling changes only the flag", {kInit, kDeinit, kDisable, kEnable},
         {"a.EnableImpl", "a.DisableImpl"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mw::ContextPool pool;
        Log log;
        {
            // Lives in an inner block so that its destructor runs before the last check, while the
            // log still exists.
            RecordingAgent a(pool, log, "a");
            for (Step s : c.steps) {
                switch (s) {
                case kInit: a.Init(); break;
                case kDeinit: a.Deinit(); break;
                case kEnable: a.Enable(true); break;
                case kDisable: a.Enable(false); break;
                }
            }
            Log impl = agenttest::Only(log, "Impl");
            EXPECT_EQ(c.impl, impl);
            // Leaves the log empty for the destructor, so the check after the block sees only its
            // lines.
            log.clear();
        }
        // The destructor's Enable(false) reaches only the base's empty DisableImpl.
        EXPECT_EQ((Log{"a.~"}), log);
    }
}

TEST(Agent, DestroyTellsParentThenListenersOnceAndOnlyOnce) {
    mw::ContextPool pool;
    Log log;
    RecordingAgent parent(pool, log, "parent");
    RecordingAgent a(pool, log, "a");
    RecordingListener first(log, "first"), second(log, "second"), third(log, "third");
    a.SetParent(&parent);
    a.AddListener(&first);
    a.AddListener(&second);
    a.AddListener(&third);
    // The first listener leaves the list while it is told: the others still hear.
    first.onEvent = [&] { a.RemoveListener(&first); };

    // The parent hears first, then the listeners in the order they were added. The first one
    // removes itself during its call, and skipping the second because of that would be the mistake
    // caught here.
    a.Destroy();
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ((Log{"parent.OnChildDestroyed(a)", "first.event0", "second.event0", "third.event0"}), log);
    // Only the listener that removed itself is gone; being told does not unsubscribe the others.
    EXPECT_EQ(2u, a.ListenerCount());

    log.clear();
    // The agent is already invalid, so a repeated Destroy tells nobody.
    a.Destroy();
    EXPECT_TRUE(log.empty());
}

TEST(Agent, HandleActionKnowsIdIndexAndEnable) {
    // One attribute is sent to a fresh agent, and all three values are checked afterwards, so a
    // key that also changed something else would fail.
    struct Case {
        const char* attribute;
        std::uint32_t value;
        bool handled;
        std::uint32_t name;
        std::uint32_t index;
        bool enabled;
    };
    const Case cases[] = {
        {"id", 1234, true, 1234, 0xFFFFFFFFu, true},
        {"index", 3, true, 0, 3, true},
        {"enable", 7, true, 0, 0xFFFFFFFFu, true},
        {"enable", 0, true, 0, 0xFFFFFFFFu, false},
        {"colour", 5, false, 0, 0xFFFFFFFFu, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + " " + std::to_string(c.value));
        mw::ContextPool pool;
        Log log;
        RecordingAgent a(pool, log, "a");
        // Without Init, disabling would only change the flag, and the DisableImpl check below
        // could not see it.
        a.Init();
        // The rows give the key as text and hash it here. An unknown key such as "colour" returns
        // false and changes nothing, and for "enable" the value 7 counts as true just like 1.
        EXPECT_EQ(c.handled, a.HandleAction(mw::HashString(c.attribute), c.value));
        EXPECT_EQ(c.name, a.GetName());
        EXPECT_EQ(c.index, a.GetIndex());
        EXPECT_EQ(c.enabled, a.IsEnabled());
        // DisableImpl must be logged exactly when the agent ended up disabled, which is the row
        // with the value 0.
        EXPECT_EQ(c.enabled, agenttest::Only(log, "DisableImpl").empty());
    }
    // Pins the hash results themselves, since a changed hash function would still agree with
    // itself in the rows above.
    EXPECT_EQ(0x00597832u, mw::HashString("id"));
    EXPECT_EQ(0x0FA9159Du, mw::HashString("index"));
    EXPECT_EQ(0xFB7573ACu, mw::HashString("enable"));
}

TEST(Agent, PlacementAttributesOverrideTheStyleAndIndexGoesThroughTheVirtual) {
    const mw::KeyValuePair stylePairs[] = {{mw::Agent::kKeyIndex, 3}, {mw::Agent::kKeyId, 77}};
    const mw::AgentStyle style = {stylePairs, 2, 9, "Crab"};
    const mw::KeyValuePair placement[] = {{mw::Agent::kKeyIndex, 5}};
    mw::ContextPool pool;
    Log log;
    RecordingAgent a(pool, log, "a");
    // The style goes first so that the placement can override it. The index goes from 3 to 5,
    // while the name stays 77 because the placement does not mention it.
    style.Apply(&a);
    mw::AttributeList(placement, 1).Apply(&a);
    EXPECT_EQ(5u, a.GetIndex());
    EXPECT_EQ(77u, a.GetName());
    // Both writes pass through the overridden SetIndex. Setting the field directly would give the
    // same final index but leave the log empty.
    EXPECT_EQ((Log{"a.SetIndex(3)", "a.SetIndex(5)"}), log);
}

TEST(Agent, FindAttributeGivesTheFirstMatch) {
    // Key 1 appears twice: the search stops at the value 10 and never reaches 30.
    const mw::KeyValuePair pairs[] = {{1, 10}, {2, 20}, {1, 30}};
    const mw::AttributeList list(pairs, 3);
    ASSERT_NE(nullptr, list.FindAttribute(1));
    EXPECT_EQ(10u, list.FindAttribute(1)->value);
    EXPECT_EQ(20u, list.FindAttribute(2)->value);
    EXPECT_EQ(nullptr, list.FindAttribute(3));
    // An empty list is valid: searching it gives null, and applying it below calls nothing on the
    // agent.
    EXPECT_EQ(nullptr, mw::AttributeList().FindAttribute(1));
    mw::ContextPool pool;
    Log log;
    RecordingAgent a(pool, log, "a");
    mw::AttributeList().Apply(&a);
    EXPECT_TRUE(log.empty());
}
