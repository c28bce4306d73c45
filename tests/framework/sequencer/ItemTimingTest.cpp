/*
 * Checks how many updates each kind of scripted step takes and in which update its callbacks
 * happen. The table test builds each script on a fresh Sequencer and Target, RunScript drives it,
 * and Target stamps its calls with the update number, so both the length and the moments can be
 * compared. The later tests cover what the table cannot show: which branch of a conditional step
 * ran, when the unchosen step is deleted, and how member function thunks dispatch. Steps point at
 * their Target, so it must be alive while the sequencer updates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <boost/bind/bind.hpp>

#include "framework/sequencer/CheckBoolFunctionSeqItem.h"
#include "framework/sequencer/ClassCheckBoolFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/ConditionalFunctionSeqItem.h"
#include "framework/sequencer/ConditionallySequenceSeqItem.h"
#include "framework/sequencer/FunctionSeqItem.h"
#include "framework/sequencer/Sequencer.h"
#include "framework/sequencer/WaitSeqItem.h"
#include "tests/framework/sequencer/ProbeItem.h"

namespace {

using mwfw::Sequencer;
using mwfw::SequencerItem;

// What the scripted steps call: each call notes the update it happened in.
struct Target {
    int update = 0;
    std::vector<int> calls;
    std::vector<int> values;
    int trueFromCall = 1;  // Ready() answers true from this call on (0: never)
    int falseFromCall = 1; // Busy() answers false from this call on

    void Hit() { calls.push_back(update); }
    void HitWith(int value) {
        calls.push_back(update);
        values.push_back(value);
    }
    bool Ready() {
        calls.push_back(update);
        // The call is noted before the comparison and so counts itself: with trueFromCall at 5,
        // sizes 1 to 4 answer false and the fifth call answers true. Hit() and HitWith() add to
        // the same list and move the count too.
        return trueFromCall != 0 && static_cast<int>(calls.size()) >= trueFromCall;
    }
    bool Busy() {
        calls.push_back(update);
        return static_cast<int>(calls.size()) < falseFromCall;
    }
};

// Updates until the sequencer is empty; the update (from 1) it emptied in, or 0.
int RunScript(Sequencer& sequencer, Target& target, std::uint32_t ms, int max = 200) {
    for (int i = 1; i <= max; ++i) {
        // Set before Update so that the calls made inside it carry this number and not the
        // previous one.
        target.update = i;
        sequencer.Update(ms);
        if (sequencer.IsEmpty()) return i;
    }
    // Counting starts at 1, so 0 cannot be mistaken for a real result, and a script that never
    // ends fails the comparison instead of hanging the test.
    return 0;
}

TEST(ItemTimingTest, ScriptsTakeTheirFrameCounts) {
    struct Case {
        const char* name;
        std::uint32_t ms;
        std::function<void(Sequencer&, Target&)> build;
        int emptyAfter;
        std::vector<int> calls;
    };
    // A wait counts the time of the update it starts in: 1000 ms takes 31 updates, since 30 give
    // 990 and 31 give 1023, and 100 ms takes 4, since 3 give 99. Reaching the time exactly is
    // enough, so 990 ms ends after 30, and a wait of 0 still uses one update.
    const Case cases[] = {
        {"wait 1000 ms at 33 ms a frame", 33, [](Sequencer& s, Target&) { s.AppendItem(new mwfw::WaitSeqItem(1000)); },
         31, {}},
        {"wait 100 ms at 33 ms a frame", 33, [](Sequencer& s, Target&) { s.AppendItem(new mwfw::WaitSeqItem(100)); },
         4, {}},
        {"wait 0 ms", 33, [](Sequencer& s, Target&) { s.AppendItem(new mwfw::WaitSeqItem(0)); }, 1, {}},
        {"wait 990 ms at exactly 33 ms", 33, [](Sequencer& s, Target&) { s.AppendItem(new mwfw::WaitSeqItem(990)); },
         30, {}},
        {"three steps done at once", 33,
         [](Sequencer& s, Target& t) {
             s.AppendItem(mwfw::NewClassFuncSeqItem<&Target::Hit>(&t));
             s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&Target::HitWith>(&t, 7));
             // The plain step calls nothing on the target but still uses an update, so the script
             // ends in 3 with calls in 1 and 2.
             s.AppendItem(new SequencerItem);
         },
         3, {1, 2}},
        {"thunk built by hand", 33,
         [](Sequencer& s, Target& t) {
             s.AppendItem(new SequencerItem);
             s.AppendItem(new mwfw::ClassFuncSeqItem(&mwfw::ClassFunc<Target, &Target::Hit>, &t));
         },
         2, {2}},
        {"until true, already true", 33,
         [](Sequencer& s, Target& t) { s.AppendItem(mwfw::NewClassCheckBoolFuncSeqItem<&Target::Ready>(&t, true)); },
         1, {1}},
        {"until true, true on the fifth call", 33,
         [](Sequencer& s, Target& t) {
             t.trueFromCall = 5;
             s.AppendItem(mwfw::NewClassCheckBoolFuncSeqItem<&Target::Ready>(&t, true));
         },
         5, {1, 2, 3, 4, 5}},
        {"while true, already false", 33,
         [](Sequencer& s, Target& t) { s.AppendItem(mwfw::NewClassCheckBoolFuncSeqItem<&Target::Busy>(&t, false)); },
         1, {1}},
        {"while true, false on the third call", 33,
         [](Sequencer& s, Target& t) {
             t.falseFromCall = 3;
             s.AppendItem(mwfw::NewClassCheckBoolFuncSeqItem<&Target::Busy>(&t, false));
         },
         3, {1, 2, 3}},
        {"function step then a plain step", 33,
         [](Sequencer& s, Target& t) {
             s.AppendItem(new mwfw::FunctionSeqItem(boost::bind(&Target::HitWith, &t, 4)));
             s.AppendItem(new mwfw::FunctionSeqItem(boost::bind(&Target::Hit, &t)));
         },
         2, {1, 2}},
        {"predicate function true on the fifth call", 33,
         [](Sequencer& s, Target& t) {
             t.trueFromCall = 5;
             s.AppendItem(new mwfw::CheckBoolFunctionSeqItem(boost::bind(&Target::Ready, &t)));
         },
         5, {1, 2, 3, 4, 5}},
        {"predicate function already true", 33,
         [](Sequencer& s, Target& t) { s.AppendItem(new mwfw::CheckBoolFunctionSeqItem(boost::bind(&Target::Ready, &t))); },
         1, {1}},
        {"conditional function", 33,
         [](Sequencer& s, Target& t) {
             // The predicate and the chosen action run in the same update, hence two equal stamps.
             s.AppendItem(new mwfw::ConditionalFunctionSeqItem(boost::bind(&Target::Ready, &t),
                                                               boost::bind(&Target::HitWith, &t, 1),
                                                               boost::bind(&Target::HitWith, &t, 2)));
         },
         1, {1, 1}},
        {"conditional sequence: wait 100 ms chosen", 33,
         [](Sequencer& s, Target& t) {
             // Choosing costs no extra update: the wait gets the 33 ms of update 1 and ends in
             // update 4, as it does alone. The single call shows that the predicate is not asked
             // again while the wait runs.
             s.AppendItem(new mwfw::ConditionallySequenceSeqItem(boost::bind(&Target::Ready, &t),
                                                                 new mwfw::WaitSeqItem(100), new SequencerItem));
         },
         4, {1}},
        {"conditional sequence: false chooses the other", 33,
         [](Sequencer& s, Target& t) {
             // 0 keeps Ready() false, so the second call in update 1 is Hit() from the other step.
             t.trueFromCall = 0;
             s.AppendItem(new mwfw::ConditionallySequenceSeqItem(boost::bind(&Target::Ready, &t),
                                                                 new mwfw::WaitSeqItem(100),
                                                                 mwfw::NewClassFuncSeqItem<&Target::Hit>(&t)));
         },
         1, {1, 1}},
        {"conditional sequence: null choice", 33,
         [](Sequencer& s, Target& t) {
             // Ready() is true and picks the null step, so the item finishes at once and the 100
             // ms of the other step play no part.
             s.AppendItem(new mwfw::ConditionallySequenceSeqItem(boost::bind(&Target::Ready, &t), nullptr,
                                                                 new mwfw::WaitSeqItem(100)));
         },
         1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sequencer sequencer;
        Target target;
        c.build(sequencer, target);
        EXPECT_EQ(c.emptyAfter, RunScript(sequencer, target, c.ms));
        EXPECT_EQ(c.calls, target.calls);
    }
}

TEST(ItemTimingTest, ConditionalFunctionCallsOneActionAndAsksOnce) {
    for (bool answer : {true, false}) {
        Target target;
        target.trueFromCall = answer ? 1 : 0;
        Sequencer sequencer;
        sequencer.AppendItem(new mwfw::ConditionalFunctionSeqItem(boost::bind(&Target::Ready, &target),
                                                                  boost::bind(&Target::HitWith, &target, 1),
                                                                  boost::bind(&Target::HitWith, &target, 2)));
        RunScript(sequencer, target, 33);
        EXPECT_EQ(2u, target.calls.size()); // the question, then one action
        // HitWith notes 1 for the true action and 2 for the false one, so a single value shows
        // which ran.
        EXPECT_EQ(std::vector<int>{answer ? 1 : 2}, target.values);
    }
}

TEST(ItemTimingTest, ConditionalSequenceDeletesTheOtherStepAtStartAndTheChosenOneWithItself) {
    seqtest::Journal j;
    Target target;
    {
        Sequencer sequencer;
        // T would need six updates, so it is still running when the scope closes after two.
        sequencer.AppendItem(new mwfw::ConditionallySequenceSeqItem(
            boost::bind(&Target::Ready, &target), new seqtest::ProbeItem(j, "T", 5), new seqtest::ProbeItem(j, "F")));
        seqtest::Step(sequencer, j, 2);
        EXPECT_EQ((std::vector<std::string>{"1 F deleted", "1 T init", "1 T update 33", "2 T update 33"}), j.lines);
        j.Clear();
    } // cut short by the outer sequencer's end: the chosen step is terminated with it
    EXPECT_EQ((std::vector<std::string>{"2 T terminate", "2 T deleted"}), j.lines);

    j.Clear();
    {
        Sequencer sequencer;
        sequencer.AppendItem(new mwfw::ConditionallySequenceSeqItem(boost::bind(&Target::Ready, &target), nullptr,
                                                                    new seqtest::ProbeItem(j, "F")));
        // Clear() keeps the frame counter, so this update is stamped 3.
        seqtest::Step(sequencer, j, 1);
    }
    EXPECT_EQ((std::vector<std::string>{"3 F deleted"}), j.lines); // never started
}

// A virtual member bound through the base runs the override, and the builders convert a
// derived object to the member's own class.
struct Base {
    virtual ~Base() {}
    virtual void Act() { log.push_back("base"); }
    std::vector<std::string> log;
};
struct Padding {
    virtual ~Padding() {}
    int pad = 0;
};
// With Padding listed first, the Base part normally does not start at the address of the Derived
// object. A builder that passed the address on without converting it would make the thunk work on
// the wrong part.
struct Derived : Padding, Base {
    void Act() override { log.push_back("derived"); }
};

TEST(ItemTimingTest, ThunksCallVirtualMembersThroughTheirDispatch) {
    Derived d;
    Sequencer sequencer;
    sequencer.AppendItem(mwfw::NewClassFuncSeqItem<&Base::Act>(&d));
    // Built by hand, the step gets no conversion from a builder, so the cast to the thunk's class
    // is made here.
    sequencer.AppendItem(new mwfw::ClassFuncSeqItem(&mwfw::ClassFunc<Base, &Base::Act>, static_cast<Base*>(&d)));
    EXPECT_EQ(2, seqtest::UpdatesUntilEmpty(sequencer, 33));
    EXPECT_EQ((std::vector<std::string>{"derived", "derived"}), d.log);
}

} // namespace
