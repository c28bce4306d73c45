// States and the state machine.
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/agent/StateBase.h"
#include "engine/agent/StateMachine.h"
#include "tests/engine/agent/AgentTestKit.h"

using agenttest::Log;

namespace {

// Adds nothing to RTTIBase; states just need some object to belong to.
struct Owner : mw::RTTIBase {};

// Logs each call as "<id>.<call>", with the milliseconds added for updates. The optional flag is
// set on destruction, which lets a test see whether the machine deleted the state. Log and flag
// must outlive the state.
class RecordingState : public mw::StateBase {
public:
    RecordingState(Owner& owner, std::uint32_t id, Log& log, bool* deleted = nullptr)
        : mw::StateBase(owner, id), m_log(log), m_deleted(deleted) {}
    ~RecordingState() override {
        if (m_deleted) *m_deleted = true;
    }
    void OnEnter() override { m_log.push_back(std::to_string(m_StateId) + ".enter"); }
    void OnExit() override { m_log.push_back(std::to_string(m_StateId) + ".exit"); }
    void OnUpdate(std::uint32_t ms) override {
        m_log.push_back(std::to_string(m_StateId) + ".update" + std::to_string(ms));
    }

private:
    Log& m_log;
    bool* m_deleted;
};

// The order of members matters: the states refer to the owner and the log declared before them,
// and the machine comes last so that it is destroyed before the states it points to.
struct Machine {
    Owner owner;
    Log log;
    RecordingState one{owner, 1, log};
    RecordingState two{owner, 2, log};
    mw::StateMachine machine;
    Machine() {
        machine.AddState(&one);
        machine.AddState(&two);
    }
};

} // namespace

TEST(StateMachine, SwitchLeavesThenEntersAndIgnoresTheCurrentAndUnknownIds) {
    struct Case {
        const char* name;
        std::uint32_t target;
        Log log;
        std::uint32_t current;
    };
    const Case cases[] = {{"to another state", 2, {"1.exit", "2.enter"}, 2},
                          {"to the current state", 1, {}, 1},
                          {"to an id not stored", 9, {}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        m.machine.InitStateMachine(1u);
        // Drops the "1.enter" written by InitStateMachine, so that only the switch is compared.
        m.log.clear();
        m.machine.SwitchToState(c.target);
        EXPECT_EQ(c.log, m.log);
        EXPECT_EQ(c.current, m.machine.GetCurrentState()->GetStateId());
    }
}

TEST(StateMachine, InitEntersWithoutLeavingAndUpdateReachesTheCurrentState) {
    Machine m;
    // No state is current yet, so this update reaches nothing and logs nothing.
    m.machine.Update(5);
    m.machine.InitStateMachine(&m.one);
    m.machine.Update(5);
    // Starts again in state 2 without a "1.exit", unlike SwitchToState. The unknown id 7 that
    // follows adds no entry.
    m.machine.InitStateMachine(2u);
    m.machine.InitStateMachine(7u);
    // Enters state 1 without leaving state 2, and state 1 ends up as the current one.
    m.machine.ExecuteStateOnEnter(1u);
    EXPECT_EQ((Log{"1.enter", "1.update5", "2.enter", "1.enter"}), m.log);
    EXPECT_EQ(&m.one, m.machine.GetCurrentState());
}

TEST(StateMachine, StoringRemovingAndDeleting) {
    Machine m;
    Owner owner;
    RecordingState replacement(owner, 1, m.log);
    // State 1 is already stored, and the call still puts the replacement in its place. The count
    // stays at 2.
    m.machine.AddStateIfAbsent(&replacement);
    EXPECT_EQ(&replacement, m.machine.GetState(1));
    EXPECT_EQ(&replacement, m.machine.DispatchState(1));
    EXPECT_EQ(nullptr, m.machine.RemoveState(5));
    EXPECT_EQ(2u, m.machine.GetStateCount());
    // Removing hands the state back and does not delete it, which matters here because it is a
    // member of the fixture.
    EXPECT_EQ(&m.two, m.machine.RemoveState(2));
    EXPECT_FALSE(m.machine.ContainsState(2));

    bool deleted = false;
    m.machine.AddState(new RecordingState(owner, 3, m.log, &deleted));
    // Unlike RemoveState this deletes the object, so the state must come from new.
    m.machine.DeleteState(3);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(m.machine.ContainsState(3));
}

TEST(StateMachine, DeletingTheCurrentStateLeavesAMachineThatIgnoresSwitches) {
    Owner owner;
    Log log;
    RecordingState other(owner, 2, log);
    mw::StateMachine machine;
    machine.AddState(new RecordingState(owner, 1, log));
    machine.AddState(&other);
    machine.InitStateMachine(1u);
    machine.DeleteState(1);
    EXPECT_EQ(nullptr, machine.GetCurrentState());
    log.clear();
    // State 2 is stored, but with no current state a switch does nothing; neither does an update.
    machine.SwitchToState(2);
    machine.Update(5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(nullptr, machine.GetCurrentState());
}

TEST(StateMachine, DestroyingTheMachineDeletesNoState) {
    Owner owner;
    Log log;
    bool deleted = false;
    // Ownership stays here. If the machine deleted its states, this pointer would delete the state
    // a second time.
    std::unique_ptr<RecordingState> state(new RecordingState(owner, 1, log, &deleted));
    {
        mw::StateMachine machine;
        machine.AddState(state.get());
        machine.InitStateMachine(1u);
    }
    EXPECT_FALSE(deleted);
}

TEST(StateBase, TransitionsAreAListWithRepeats) {
    Owner owner;
    mw::StateBase state(owner, mw::HashString("Idle"));
    EXPECT_EQ(mw::HashString("Idle"), state.GetStateId());
    EXPECT_EQ(&owner, &state.GetOwner());
    EXPECT_EQ(mw::HashString("StateBase"), state.GetTypeInfo()->id);
    state.AddTransition(5);
    state.AddTransition(5);
    // Takes out one of the two entries, so 5 is still valid; the next removal takes the last. A
    // further removal finds nothing and is harmless.
    state.RemoveTransition(5);
    EXPECT_TRUE(state.IsValidTransition(5));
    state.RemoveTransition(5);
    EXPECT_FALSE(state.IsValidTransition(5));
    state.RemoveTransition(5);
    state.AddTransition(6);
    state.ClearAllTransitions();
    EXPECT_FALSE(state.IsValidTransition(6));
}
