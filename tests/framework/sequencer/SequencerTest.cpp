/*
 * Checks the life of steps in a Sequencer: when they are started, updated, terminated and deleted,
 * and what the calls that insert or remove steps do to the queue. ProbeItem steps write each call
 * into a Journal, Step stamps it with the update number, and the tests compare the lines, so the
 * order of calls is checked as strictly as their number. The last tests change the sequencer from
 * inside a running step, first through probe hooks and then through a state handler. The journal
 * is declared before the sequencer because steps still write to it when the sequencer's end
 * deletes them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/sequencer/ChangeStateSeqItem.h"
#include "framework/sequencer/Sequencer.h"
#include "tests/framework/sequencer/ProbeItem.h"

namespace {

using mwfw::Sequencer;
using seqtest::Journal;
using seqtest::ProbeItem;
using seqtest::Step;
using Lines = std::vector<std::string>;

TEST(SequencerTest, EmptySequencerUpdateDoesNothing) {
    Sequencer sequencer;
    EXPECT_TRUE(sequencer.IsEmpty());
    sequencer.Update(33);
    EXPECT_TRUE(sequencer.IsEmpty());
    EXPECT_EQ(nullptr, sequencer.GetHead());
    // 0 is also the id of probes created without one, so this shows that an empty queue has no
    // match even for the default id.
    EXPECT_EQ(0u, sequencer.HasSeqID(0));
    EXPECT_FALSE(sequencer.TerminateItemID(0, true));
    sequencer.PopItem();
    sequencer.Empty();
}

TEST(SequencerTest, OneStepFinishesPerUpdateAndTheNextStartsOnTheFollowingOne) {
    Journal j;
    Sequencer sequencer;
    // With runs at 2 the probe is updated three times: its counter is 0, then 1, then 2, and only
    // the third comparison fails. Terminate and deletion follow within that same update, and B has
    // to wait for update 4.
    sequencer.AppendItem(new ProbeItem(j, "A", 2));
    sequencer.AppendItem(new ProbeItem(j, "B"));
    sequencer.AppendItem(new ProbeItem(j, "C"));
    Step(sequencer, j, 5, 33);
    EXPECT_EQ((Lines{"1 A init", "1 A update 33", "2 A update 33", "3 A update 33", "3 A terminate", "3 A deleted",
                     "4 B init", "4 B update 33", "4 B terminate", "4 B deleted", "5 C init", "5 C update 33",
                     "5 C terminate", "5 C deleted"}),
              j.lines);
    EXPECT_TRUE(sequencer.IsEmpty());
}

TEST(SequencerTest, StepThatClearsItsFlagInInitializeIsDroppedWithoutUpdateOrTerminate) {
    Journal j;
    Sequencer sequencer;
    ProbeItem* a = new ProbeItem(j, "A", 5);
    // The probe clears its active flag inside Initialize, so its 5 runs never begin. Dropping it
    // still uses up update 1, and B starts in update 2.
    a->clearActiveInInitialize = true;
    sequencer.AppendItem(a);
    sequencer.AppendItem(new ProbeItem(j, "B"));
    Step(sequencer, j, 2);
    EXPECT_EQ((Lines{"1 A init", "1 A deleted", "2 B init", "2 B update 33", "2 B terminate", "2 B deleted"}), j.lines);
}

TEST(SequencerTest, TerminateItemIdRemovesTheFirstOrEveryMatchAndTerminatesOnlyStartedSteps) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> ids; // steps A, B, C, ... in queue order
        bool headStarted;
        std::uint32_t id;
        bool all;
        bool result;
        Lines removal;         // journal of the call
        std::uint32_t leftWithId;
        std::size_t leftCount;
    };
    // A step that never started is deleted without Terminate, so only a started head gives both
    // lines. Id 0 is matched like any other, and the result is false when nothing was removed.
    const Case cases[] = {
        {"first of two", {5, 5}, false, 5, false, true, {"A deleted"}, 1, 1},
        {"every one", {5, 0, 5}, false, 5, true, true, {"A deleted", "C deleted"}, 0, 1},
        {"running one is terminated", {123, 0, 123}, true, 123, true, true,
         {"A terminate", "A deleted", "C deleted"}, 0, 1},
        {"untagged steps", {0, 123, 0}, true, 0, true, true, {"A terminate", "A deleted", "C deleted"}, 0, 1},
        {"nothing matches", {1, 2}, true, 3, true, false, {}, 0, 2},
        {"empty", {}, false, 3, false, false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        Sequencer sequencer;
        // With runs at 10 a started head is still far from finishing when the removal is made, so
        // its Terminate can only come from that call.
        for (std::size_t i = 0; i < c.ids.size(); ++i)
            sequencer.AppendItem(new ProbeItem(j, std::string(1, static_cast<char>('A' + i)), 10, c.ids[i]));
        if (c.headStarted) Step(sequencer, j, 1);
        j.Clear();
        EXPECT_EQ(c.result, sequencer.TerminateItemID(c.id, c.all));
        Lines removal;
        // Cuts off the update number, which is 1 if the head was started and 0 if not, so the
        // table can list plain lines for both.
        for (const std::string& line : j.lines) removal.push_back(line.substr(line.find(' ') + 1));
        EXPECT_EQ(c.removal, removal);
        EXPECT_EQ(c.leftWithId, sequencer.HasSeqID(c.id));
        EXPECT_EQ(c.leftCount, sequencer.GetCount());
    }
}

TEST(SequencerTest, HasSeqIdCountsRunningAndWaitingSteps) {
    Journal j;
    Sequencer sequencer;
    // Three further runs keep A in the queue after one update, so 123 is found on the running A
    // and on the waiting C.
    sequencer.AppendItem(new ProbeItem(j, "A", 3, 123));
    sequencer.AppendItem(new ProbeItem(j, "B", 0, 666));
    sequencer.AppendItem(new ProbeItem(j, "C", 0, 123));
    Step(sequencer, j, 1);
    EXPECT_EQ(2u, sequencer.HasSeqID(123));
    EXPECT_EQ(1u, sequencer.HasSeqID(666));
    EXPECT_EQ(0u, sequencer.HasSeqID(0));
}

TEST(SequencerTest, PrependRunsNextBehindAStartedHeadAndLeadsOtherwise) {
    {
        Journal j;
        Sequencer sequencer;
        sequencer.Prepend(new ProbeItem(j, "A"));
        EXPECT_EQ(1u, sequencer.GetCount());
    }
    {
        Journal j;
        Sequencer sequencer;
        sequencer.AppendItem(new ProbeItem(j, "A", 1));
        sequencer.AppendItem(new ProbeItem(j, "B"));
        Step(sequencer, j, 1);
        // A has started and must finish first, so P goes in behind it but ahead of B: A ends in
        // update 2, P runs in 3 and B in 4.
        sequencer.Prepend(new ProbeItem(j, "P"));
        j.Clear();
        Step(sequencer, j, 3);
        EXPECT_EQ((Lines{"2 A update 33", "2 A terminate", "2 A deleted", "3 P init", "3 P update 33",
                         "3 P terminate", "3 P deleted", "4 B init", "4 B update 33", "4 B terminate", "4 B deleted"}),
                  j.lines);
    }
    {
        Journal j;
        Sequencer sequencer;
        sequencer.AppendItem(new ProbeItem(j, "A"));
        // A has not started here, so P takes the head position and is the one that runs in update
        // 1.
        sequencer.Prepend(new ProbeItem(j, "P"));
        Step(sequencer, j, 1);
        EXPECT_EQ((Lines{"1 P init", "1 P update 33", "1 P terminate", "1 P deleted"}), j.lines);
    }
}

TEST(SequencerTest, InsertAndAppendPlaceStepsByPosition) {
    Journal j;
    Sequencer sequencer;
    // The position must stay usable while neighbours are added. The queue grows from B to A B,
    // then A B D, then A B C D.
    const Sequencer::Position b = sequencer.AppendItem(new ProbeItem(j, "B"));
    sequencer.InsertBefore(b, new ProbeItem(j, "A"));
    const Sequencer::Position d = sequencer.InsertAfter(b, new ProbeItem(j, "D"));
    sequencer.InsertBefore(d, new ProbeItem(j, "C"));
    // There is no step at End() to insert behind, so E simply becomes the last one.
    sequencer.InsertAfter(sequencer.End(), new ProbeItem(j, "E"));
    mwfw::SequencerItem* more[] = {new ProbeItem(j, "F"), new ProbeItem(j, "G")};
    sequencer.AppendItems(more, 2);
    // A null step is not queued, and the returned End() tells the caller that there is no position
    // for it.
    EXPECT_EQ(sequencer.End(), sequencer.AppendItem(nullptr));
    Step(sequencer, j, 7);
    Lines starts;
    for (const std::string& line : j.lines)
        if (line.find("init") != std::string::npos) starts.push_back(line);
    EXPECT_EQ((Lines{"1 A init", "2 B init", "3 C init", "4 D init", "5 E init", "6 F init", "7 G init"}), starts);
}

TEST(SequencerTest, EmptyAndDestructionTerminateOnlyTheStartedHead) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "emptied");
        Journal j;
        std::unique_ptr<Sequencer> sequencer(new Sequencer);
        sequencer->AppendItem(new ProbeItem(j, "A", 5));
        sequencer->AppendItem(new ProbeItem(j, "B", 5));
        // Starts A and leaves B waiting; both ways of clearing must then terminate A before
        // deleting it, and only delete B.
        Step(*sequencer, j, 1);
        j.Clear();
        if (destroy) sequencer.reset();
        else sequencer->Empty();
        EXPECT_EQ((Lines{"1 A terminate", "1 A deleted", "1 B deleted"}), j.lines);
    }
}

// A step's own call reaching code that empties or trims its sequencer, or destroys it:
// the step is terminated and unlinked at once, deleted after its call returns, and the
// steps queued afterwards run from the next update.
TEST(SequencerTest, StepThatEmptiesOrTrimsItsOwnSequencerIsDeletedAfterItsCall) {
    // The hook selects which of A's own calls the action is made from. The probe writes its
    // journal line before running the hook, so the effects of the action appear after that line.
    enum Hook { eInit, eUpdate, eTerminate };
    enum Action { eEmpty, eRemoveOwnId, ePop, eRemoveWaiting, eEmptyAndQueue, eDestroy, eUpdateAgain };
    struct Case {
        const char* name;
        Hook hook;
        Action action;
        Lines journal; // after three updates
    };
    // Where the sequencer is emptied, B is deleted before A, because A has to outlive the call it
    // is still in. Emptying inside the finishing Terminate gives no second terminate line. The
    // nested update leaves no trace: no line shows its 1000 ms, and B still starts in update 2.
    const Case cases[] = {
        {"empty in Initialize", eInit, eEmpty, {"1 A init", "1 A terminate", "1 B deleted", "1 A deleted"}},
        {"empty in Update", eUpdate, eEmpty,
         {"1 A init", "1 A update 33", "1 A terminate", "1 B deleted", "1 A deleted"}},
        {"empty in the finishing Terminate", eTerminate, eEmpty,
         {"1 A init", "1 A update 33", "1 A terminate", "1 B deleted", "1 A deleted"}},
        {"own id removed in Update", eUpdate, eRemoveOwnId,
         {"1 A init", "1 A update 33", "1 A terminate", "1 A deleted", "2 B init", "2 B update 33", "2 B terminate",
          "2 B deleted"}},
        {"popped in Initialize", eInit, ePop,
         {"1 A init", "1 A terminate", "1 A deleted", "2 B init", "2 B update 33", "2 B terminate", "2 B deleted"}},
        {"waiting step removed", eUpdate, eRemoveWaiting,
         {"1 A init", "1 A update 33", "1 B deleted", "1 A terminate", "1 A deleted"}},
        {"emptied and a new script queued", eUpdate, eEmptyAndQueue,
         {"1 A init", "1 A update 33", "1 A terminate", "1 B deleted", "1 A deleted", "2 C init", "2 C update 33",
          "2 C terminate", "2 C deleted"}},
        {"sequencer destroyed in Update", eUpdate, eDestroy,
         {"1 A init", "1 A update 33", "1 A terminate", "1 B deleted", "1 A deleted"}},
        {"sequencer updated again from inside", eUpdate, eUpdateAgain,
         {"1 A init", "1 A update 33", "1 A terminate", "1 A deleted", "2 B init", "2 B update 33", "2 B terminate",
          "2 B deleted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        Sequencer* sequencer = new Sequencer;
        bool gone = false;
        // Runs of 0 make A finish in update 1 if the action leaves it alone. The ids 7 and 9 let
        // the actions aim at A itself or at the waiting B.
        ProbeItem* a = new ProbeItem(j, "A", 0, 7);
        std::function<void()> act = [&] {
            switch (c.action) {
            case eEmpty: sequencer->Empty(); break;
            case eRemoveOwnId: sequencer->TerminateItemID(7, false); break;
            case ePop: sequencer->PopItem(); break;
            case eRemoveWaiting: sequencer->TerminateItemID(9, true); break;
            case eEmptyAndQueue:
                sequencer->Empty();
                sequencer->AppendItem(new ProbeItem(j, "C"));
                break;
            case eDestroy:
                delete sequencer;
                // Tells the loop and the closing checks that the pointer must not be used again.
                gone = true;
                break;
            case eUpdateAgain: sequencer->Update(1000); break;
            }
        };
        if (c.hook == eInit) a->onInitialize = act;
        if (c.hook == eUpdate) a->onUpdate = act;
        if (c.hook == eTerminate) a->onTerminate = act;
        sequencer->AppendItem(a);
        sequencer->AppendItem(new ProbeItem(j, "B", 0, 9));
        // One update per Step call, so that gone is looked at before the sequencer is touched
        // again. A single call for three updates would go on using it after A had destroyed it.
        for (int i = 0; i < 3 && !gone; ++i) Step(*sequencer, j, 1);
        EXPECT_EQ(c.journal, j.lines);
        if (!gone) {
            // Three updates are enough for every case, including the one where C is queued during
            // update 1 and runs in update 2.
            EXPECT_TRUE(sequencer->IsEmpty());
            delete sequencer;
        }
    }
}

// The question manager's pattern: a state change queued on the manager's own sequencer,
// whose handler empties that sequencer and queues the next state's script.
class QuestionFlow {
public:
    enum eState { eSetup, eAsk, eFeedback, eDone };

    void SetState(eState state) {
        states.push_back(state);
        // When a ChangeStateSeqItem makes this call, that item is itself the running step, so the
        // queue is emptied from inside its head. Emptying has to come before the new steps are
        // queued, or they would be removed as well.
        sequencer.Empty();
        if (state == eSetup) sequencer.AppendItem(new mwfw::ChangeStateSeqItem(this, eAsk));
        if (state == eAsk) {
            // The plain step delays the change to eFeedback by one update.
            sequencer.AppendItem(new mwfw::SequencerItem);
            sequencer.AppendItem(new mwfw::ChangeStateSeqItem(this, eFeedback));
        }
        if (state == eFeedback) sequencer.AppendItem(new mwfw::ChangeStateSeqItem(this, eDone));
    }

    mwfw::Sequencer sequencer;
    std::vector<eState> states;
};

TEST(SequencerTest, ChangeStateStepWhoseHandlerEmptiesTheSequencerRunsTheNextScriptNextUpdate) {
    QuestionFlow flow;
    flow.SetState(QuestionFlow::eSetup);
    std::vector<std::vector<QuestionFlow::eState>> afterEachUpdate;
    // The direct SetState call has already noted eSetup. Update 1 changes to eAsk, update 2 goes
    // to the plain step, updates 3 and 4 bring eFeedback and eDone, and update 5 finds an empty
    // queue because eDone queues nothing.
    for (int i = 0; i < 5; ++i) {
        flow.sequencer.Update(33);
        afterEachUpdate.push_back(flow.states);
    }
    using S = QuestionFlow;
    EXPECT_EQ((std::vector<std::vector<S::eState>>{{S::eSetup, S::eAsk},
                                                  {S::eSetup, S::eAsk},
                                                  {S::eSetup, S::eAsk, S::eFeedback},
                                                  {S::eSetup, S::eAsk, S::eFeedback, S::eDone},
                                                  {S::eSetup, S::eAsk, S::eFeedback, S::eDone}}),
              afterEachUpdate);
    EXPECT_TRUE(flow.sequencer.IsEmpty());
}

} // namespace
