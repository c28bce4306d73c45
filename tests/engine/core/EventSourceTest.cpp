/*
 * Checks how an event source walks its listeners by having each listener append its name to a log
 * shared within the test. Announcing on the source calls the listeners, and each one stores the
 * arguments, logs itself and then runs an optional action. Through that action a test changes the
 * list, fires again or deletes the source while a walk is still going on. The log then shows who
 * was told and in what order, so it must be cleared between events that are to be judged
 * separately.
 */
#include "engine/core/EventSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class Clip : public mw::EventSource<Clip> {
public:
    // Gives the type and value only, so the reserved field gets whatever the EventData constructor
    // sets; the first test expects 0.
    void Announce(std::uint32_t type, std::uint32_t value) { FireEvent(mw::EventData(type, value)); }
};

// Records what it was told and runs an optional action from inside the call.
class Recorder : public mw::EventListener<Clip> {
public:
    explicit Recorder(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    virtual ~Recorder() {}

    void OnEventOccurred(Clip* source, const mw::EventData* data) override {
        lastSource = source;
        lastType = data->type;
        lastReserved = data->reserved;
        lastValue = data->value;
        m_log->push_back(m_name);
        // The action comes last because it may delete the source: by then the name is logged and
        // the fields are stored, and nothing here uses the source afterwards.
        if (action) action(source);
    }

    Clip* lastSource = nullptr;
    // 99 differs from the values the first test expects (4, 0 and 17), so a field that was not
    // written shows up as a failure.
    std::uint32_t lastType = 99, lastReserved = 99, lastValue = 99;
    std::function<void(Clip*)> action;

private:
    std::string m_name;
    // Not owned. The log must outlive the recorder, which the tests ensure by declaring it first.
    std::vector<std::string>* m_log;
};

typedef std::vector<std::string> Log;

TEST(EventSource, TellsEveryListenerInOrder) {
    Log log;
    Clip clip;
    Recorder a("a", &log), b("b", &log);
    clip.AddListener(&a);
    clip.AddListener(&b);
    clip.AddListener(&a);              // no second entry
    clip.AddListener(nullptr);
    // Four calls leave two entries, as the repeated listener and the null pointer are both
    // ignored.
    EXPECT_EQ(clip.ListenerCount(), 2u);

    clip.Announce(4, 17);
    EXPECT_EQ(log, (Log{"a", "b"}));
    EXPECT_EQ(b.lastSource, &clip);
    EXPECT_EQ(b.lastType, 4u);
    EXPECT_EQ(b.lastReserved, 0u);
    EXPECT_EQ(b.lastValue, 17u);

    clip.RemoveListener(&a);
    clip.RemoveListener(&a);           // removing an absent listener is harmless
    EXPECT_FALSE(clip.HasListener(&a));
    log.clear();
    clip.Announce(0, 0);
    EXPECT_EQ(log, (Log{"b"}));

    clip.RemoveAllListeners();
    log.clear();
    clip.Announce(0, 0);
    EXPECT_TRUE(log.empty());
}

// Changes made from inside a call: what happens to the rest of that walk.
TEST(EventSource, ListenersChangingTheListDuringAnEvent) {
    struct Case {
        const char* what;
        // The three recorders arrive in list order a, b, c, whichever of them the action uses.
        std::function<void(Clip*, Recorder*, Recorder*, Recorder*)> actionOfB;
        Log firstEvent;
        Log secondEvent;
    };
    const Case cases[] = {
        {"b removes itself", [](Clip* c, Recorder*, Recorder* b, Recorder*) { c->RemoveListener(b); },
         {"a", "b", "c"}, {"a", "c"}},
        {"b removes c before its turn", [](Clip* c, Recorder*, Recorder*, Recorder* l) { c->RemoveListener(l); },
         {"a", "b"}, {"a", "b"}},
        {"b removes a after its turn", [](Clip* c, Recorder* a, Recorder*, Recorder*) { c->RemoveListener(a); },
         {"a", "b", "c"}, {"b", "c"}},
        {"b removes everyone", [](Clip* c, Recorder*, Recorder*, Recorder*) { c->RemoveAllListeners(); },
         {"a", "b"}, {}},
    };
    for (const Case& tc : cases) {
        Log log;
        Clip clip;
        Recorder a("a", &log), b("b", &log), c("c", &log);
        clip.AddListener(&a);
        clip.AddListener(&b);
        clip.AddListener(&c);
        // Limits the action to the first event, so the second log shows just the list that the
        // first event left behind.
        bool once = false;
        b.action = [&](Clip* source) {
            if (once) return;
            once = true;
            tc.actionOfB(source, &a, &b, &c);
        };
        clip.Announce(1, 0);
        EXPECT_EQ(log, tc.firstEvent) << tc.what;
        log.clear();
        clip.Announce(1, 0);
        EXPECT_EQ(log, tc.secondEvent) << tc.what;
    }
}

TEST(EventSource, ListenerAddedDuringAnEventHearsTheNextOne) {
    Log log;
    Clip clip;
    Recorder a("a", &log), late("late", &log);
    // Runs on both events, but the second AddListener finds late already listed and adds nothing.
    // The log is not cleared in between, hence a, then a and late.
    a.action = [&](Clip* source) { source->AddListener(&late); };
    clip.AddListener(&a);
    clip.Announce(1, 0);
    EXPECT_EQ(log, (Log{"a"}));
    clip.Announce(1, 0);
    EXPECT_EQ(log, (Log{"a", "a", "late"}));
}

// A listener that destroys the source ends the walk; the sanitizer build checks that
// nothing touches the freed source afterwards, also from a nested event.
TEST(EventSource, ListenerMayDestroyTheSource) {
    Log log;
    Clip* clip = new Clip;
    Recorder a("a", &log), b("b", &log), c("c", &log);
    // The listener frees the source, so the test has no delete of its own; c, next in line, is not
    // told.
    b.action = [](Clip* source) { delete source; };
    clip->AddListener(&a);
    clip->AddListener(&b);
    clip->AddListener(&c);
    clip->Announce(4, 0);
    EXPECT_EQ(log, (Log{"a", "b"}));

    log.clear();
    clip = new Clip;
    Recorder outer("outer", &log), inner("inner", &log);
    int depth = 0;
    outer.action = [&](Clip* source) {
        // Traced: the first call sees depth 0 and fires the nested event, in which outer sees 1
        // and leaves depth at 2. Then inner runs in the nested walk, finds 2 and deletes the
        // source. The first walk must stop as well, so inner is logged once and not twice.
        if (depth++ == 0) source->Announce(2, 0);   // fire again from inside the first event
    };
    inner.action = [&](Clip* source) {
        if (depth == 2) delete source;
    };
    clip->AddListener(&outer);
    clip->AddListener(&inner);
    clip->Announce(1, 0);
    EXPECT_EQ(log, (Log{"outer", "outer", "inner"}));
}

TEST(EventSource, CopyTakesTheListeners) {
    Log log;
    Clip original;
    Recorder a("a", &log);
    original.AddListener(&a);
    Clip copy(original);
    copy.Announce(1, 0);
    EXPECT_EQ(log, (Log{"a"}));
    // The copied list still points at the same recorder, but the source it is handed is the copy
    // that fired.
    EXPECT_EQ(a.lastSource, &copy);
}

} // namespace
