// The effects engine's two lists: order, updates, finishing and who deletes what.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Effect.h"
#include "engine/anim/EffectsEngine.h"

using mw::Effect;
using mw::EffectsEngine;

namespace {

// Writes what happens to it into a shared log: "u<name>", "d<name>", "~<name>".
class LogEffect : public Effect {
public:
    LogEffect(std::vector<std::string>& log, const std::string& name, std::int32_t order, int updatesToFinish = -1)
        : Effect(order), m_log(log), m_name(name), m_left(updatesToFinish) {}
    ~LogEffect() override { m_log.push_back("~" + m_name); }
    void Update(std::uint32_t ms) override {
        m_log.push_back("u" + m_name);
        m_lastMs = ms;
        if (m_left > 0) --m_left;
    }
    bool IsFinished() override { return m_left == 0; }
    void Draw(std::uint32_t& value) override {
        m_log.push_back("d" + m_name);
        m_lastValue = value;
        value = 99;
    }

    std::uint32_t m_lastMs = 0;
    std::uint32_t m_lastValue = 1;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    int m_left;
};

typedef std::vector<std::string> Log;

} // namespace

TEST(EffectsEngine, KeepsEachListInOrderKeyEqualKeysInOrderOfAdding) {
    Log log;
    EffectsEngine engine;
    engine.AddEffect(new LogEffect(log, "5a", 5));
    engine.AddEffect(new LogEffect(log, "1", 1));
    engine.AddEffect(new LogEffect(log, "5b", 5));
    engine.AddEffect(new LogEffect(log, "3", 3));
    LogEffect managedLate(log, "m-2", -2);
    LogEffect managedEarly(log, "m0", 0);
    engine.AddEffectManaged(&managedEarly);
    engine.AddEffectManaged(&managedLate);

    engine.Update(16);
    EXPECT_EQ((Log{"u1", "u3", "u5a", "u5b", "um-2", "um0"}), log);
    EXPECT_EQ(16u, managedEarly.m_lastMs);
    log.clear();
    engine.Draw();
    EXPECT_EQ((Log{"d1", "d3", "d5a", "d5b", "dm-2", "dm0"}), log);
    // Every draw gets its own zero.
    EXPECT_EQ(0u, managedEarly.m_lastValue);
    EXPECT_EQ(0u, managedLate.m_lastValue);
    engine.RemoveEffectManaged(&managedEarly);
    engine.RemoveEffectManaged(&managedLate);
}

TEST(EffectsEngine, FinishedEffectsLeaveOwnedOnesAreDeleted) {
    Log log;
    EffectsEngine engine;
    engine.AddEffect(new LogEffect(log, "once", 0, 1));
    engine.AddEffect(new LogEffect(log, "twice", 1, 2));
    LogEffect managed(log, "m", 0, 1);
    engine.AddEffectManaged(&managed);

    // Finished on its first update: deleted there and never drawn.
    engine.Update(10);
    EXPECT_EQ((Log{"uonce", "~once", "utwice", "um"}), log);
    EXPECT_EQ(1u, engine.GetEffects().size());
    EXPECT_TRUE(engine.GetManagedEffects().empty());
    EXPECT_FALSE(engine.CanRemoveEffectManaged(&managed));
    log.clear();
    engine.Draw();
    EXPECT_EQ((Log{"dtwice"}), log);
    log.clear();
    engine.Update(10);
    EXPECT_EQ((Log{"utwice", "~twice"}), log);
    EXPECT_TRUE(engine.GetEffects().empty());
}

TEST(EffectsEngine, RemoveDestroyAndTheEngineGoingDeleteOnlyTheOwnedEffects) {
    Log log;
    LogEffect managed(log, "m", 0);
    LogEffect* taken = new LogEffect(log, "taken", 0);
    {
        EffectsEngine engine;
        engine.AddEffect(taken);
        engine.AddEffectManaged(&managed);
        EXPECT_TRUE(engine.CanRemoveEffectManaged(&managed));
        EXPECT_FALSE(engine.CanRemoveEffectManaged(taken));

        // Taking out is not deleting; an effect that is not there changes nothing.
        engine.RemoveEffect(taken);
        engine.RemoveEffect(&managed);
        engine.RemoveEffectManaged(taken);
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(engine.GetEffects().empty());
        EXPECT_EQ(1u, engine.GetManagedEffects().size());

        engine.AddEffect(new LogEffect(log, "a", 0));
        engine.DestroyEffects();
        EXPECT_EQ((Log{"~a"}), log);
        EXPECT_TRUE(engine.GetManagedEffects().empty());

        log.clear();
        engine.AddEffect(new LogEffect(log, "b", 2));
        engine.AddEffect(new LogEffect(log, "c", 1));
        engine.AddEffectManaged(&managed);
    }
    // The engine's own effects go with it; the managed one stays with its owner.
    EXPECT_EQ((Log{"~c", "~b"}), log);
    log.clear();
    delete taken;
    EXPECT_EQ((Log{"~taken"}), log);
}

namespace {

typedef std::function<void(Effect*)> Hook;

// Runs a step of its own from inside its Update or Draw, and touches nothing after it, so
// the step may delete the effect. The hooks belong to the test.
class HookEffect : public LogEffect {
public:
    HookEffect(Log& log, const std::string& name, std::int32_t order, int updatesToFinish = -1)
        : LogEffect(log, name, order, updatesToFinish) {}
    void Update(std::uint32_t ms) override {
        LogEffect::Update(ms);
        if (onUpdate) (*onUpdate)(this);
    }
    void Draw(std::uint32_t& value) override {
        LogEffect::Draw(value);
        if (onDraw) (*onDraw)(this);
    }
    const Hook* onUpdate = nullptr;
    const Hook* onDraw = nullptr;
};

} // namespace

// An effect may take itself (or a neighbour) out of the engine from its own Update or
// Draw, and may delete itself once out; the walk goes on to the effects after it, and
// visits none that has gone.
TEST(EffectsEngine, EffectsThatRemoveThemselvesOrOthersMidWalk) {
    struct Case {
        const char* what;
        bool inDraw;
        std::function<void(EffectsEngine&, Effect*, Effect*)> act; // (engine, self, next)
        Log updates;
        Log draws;
    };
    const Case cases[] = {
        {"owned, removes and deletes itself in Update", false,
         [](EffectsEngine& e, Effect* self, Effect*) { e.RemoveEffect(self); delete self; },
         {"ua", "ub", "~b", "uc"}, {"da", "dc"}},
        {"owned, removes itself in Draw", true,
         [](EffectsEngine& e, Effect* self, Effect*) { e.RemoveEffect(self); delete self; },
         {"ua", "ub", "uc"}, {"da", "db", "~b", "dc"}},
        {"removes and deletes the effect after it in Update", false,
         [](EffectsEngine& e, Effect*, Effect* next) { e.RemoveEffect(next); delete next; },
         {"ua", "ub", "~c"}, {"da", "db"}},
        {"removes the effect after it in Draw", true,
         [](EffectsEngine& e, Effect*, Effect* next) { e.RemoveEffect(next); delete next; },
         {"ua", "ub", "uc"}, {"da", "db", "~c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        EffectsEngine engine;
        HookEffect* a = new HookEffect(log, "a", 0);
        HookEffect* b = new HookEffect(log, "b", 1);
        HookEffect* cc = new HookEffect(log, "c", 2);
        engine.AddEffect(a);
        engine.AddEffect(b);
        engine.AddEffect(cc);
        const Hook hook = [&engine, &c, cc](Effect* self) { c.act(engine, self, cc); };
        (c.inDraw ? b->onDraw : b->onUpdate) = &hook;
        engine.Update(16);
        EXPECT_EQ(c.updates, log);
        log.clear();
        engine.Draw();
        EXPECT_EQ(c.draws, log);
        log.clear();
        engine.DestroyEffects();
    }
}

// A managed effect that leaves the engine in its Update is not asked whether it finished;
// one that destroys the engine's own effects ends the walk cleanly.
TEST(EffectsEngine, ManagedEffectsLeavingOrDestroyingMidWalk) {
    Log log;
    EffectsEngine engine;
    HookEffect managed(log, "m", 0, 0);
    HookEffect after(log, "n", 1);
    engine.AddEffectManaged(&managed);
    engine.AddEffectManaged(&after);
    const Hook leave = [&engine](Effect* self) { engine.RemoveEffectManaged(self); };
    managed.onUpdate = &leave;
    engine.Update(16);
    EXPECT_EQ((Log{"um", "un"}), log);
    EXPECT_EQ(1u, engine.GetManagedEffects().size());
    EXPECT_FALSE(engine.CanRemoveEffectManaged(&managed));

    log.clear();
    engine.AddEffect(new LogEffect(log, "owned", 5));
    LogEffect last(log, "z", 2);
    engine.AddEffectManaged(&last);
    const Hook destroy = [&engine](Effect*) { engine.DestroyEffects(); };
    after.onUpdate = &destroy;
    engine.Update(16);
    EXPECT_EQ((Log{"uowned", "un", "~owned"}), log) << "z left with the rest before its turn";
    EXPECT_TRUE(engine.GetEffects().empty());
    EXPECT_TRUE(engine.GetManagedEffects().empty());
}
