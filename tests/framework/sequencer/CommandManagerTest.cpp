/*
 * Checks that CommandManager queues commands and hands them to HandleCommand one per update. Run
 * only adds to the queue; RecordingCommands overrides the handler to note the ids in the order
 * Update delivers them. The base class is then tried by itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/sequencer/CommandManager.h"

namespace {

class RecordingCommands : public mwfw::CommandManager {
public:
    bool HandleCommand(std::uint32_t id) override {
        handled.push_back(id);
        if (id == 1) Run(99); // queued from inside: waits for a later update
        return true;
    }
    std::vector<std::uint32_t> handled;
};

TEST(CommandManagerTest, CommandsRunOnePerUpdateInTheOrderQueued) {
    RecordingCommands commands;
    commands.Update(33); // empty: nothing
    EXPECT_TRUE(commands.handled.empty());
    commands.Run(3);
    commands.Run(1);
    commands.Run(2);
    std::vector<std::vector<std::uint32_t>> afterEach;
    for (int i = 0; i < 5; ++i) {
        commands.Update(0);
        afterEach.push_back(commands.handled);
    }
    // Command 1 runs in update 2 and queues 99 behind the waiting 2, so 99 comes in update 4 and
    // update 5 finds nothing.
    EXPECT_EQ((std::vector<std::vector<std::uint32_t>>{{3}, {3, 1}, {3, 1, 2}, {3, 1, 2, 99}, {3, 1, 2, 99}}),
              afterEach);
    EXPECT_EQ(0u, commands.GetQueuedCount());
}

TEST(CommandManagerTest, BaseHandlerDoesNothingAndNoInstanceIsSet) {
    mwfw::CommandManager commands;
    EXPECT_FALSE(commands.HandleCommand(5));
    commands.Run(5);
    EXPECT_EQ(1u, commands.GetQueuedCount());
    // The command leaves the queue even though the base handler answers false.
    commands.Update(33);
    EXPECT_EQ(0u, commands.GetQueuedCount());
    EXPECT_EQ(nullptr, mwfw::CommandManager::sm_pInstance);
}

} // namespace
