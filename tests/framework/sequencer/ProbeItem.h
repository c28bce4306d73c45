#ifndef TESTS_FRAMEWORK_SEQUENCER_PROBEITEM_H
#define TESTS_FRAMEWORK_SEQUENCER_PROBEITEM_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/sequencer/Sequencer.h"
#include "framework/sequencer/SequencerItem.h"

namespace seqtest {

// What the probes did, each line stamped with the update it happened in ("3 B init").
struct Journal {
    int frame = 0;
    std::vector<std::string> lines;

    void Add(const std::string& what) { lines.push_back(std::to_string(frame) + " " + what); }
    void Clear() { lines.clear(); }
};

// A step that writes every call into a journal. It runs for `runs` updates after the one
// it starts in (0: done at once); hooks run inside the calls, after the journal line, and
// the step keeps using its own fields after each hook returns, so a sanitizer build
// catches a sequencer that deletes a step during its own call.
class ProbeItem : public mwfw::SequencerItem {
public:
    ProbeItem(Journal& journal, const std::string& name, int runs = 0, std::uint32_t id = 0)
        : SequencerItem(id), m_journal(journal), m_name(name), m_runs(runs), m_updates(0), m_calls(0) {}
    ~ProbeItem() override { m_journal.Add(m_name + " deleted"); }

    void Initialize() override {
        m_journal.Add(m_name + " init");
        if (clearActiveInInitialize) SetActive(false);
        if (onInitialize) onInitialize();
        ++m_calls;
    }
    bool Update(std::uint32_t ms) override {
        m_journal.Add(m_name + " update " + std::to_string(ms));
        if (onUpdate) onUpdate();
        ++m_calls;
        return m_updates++ < m_runs;
    }
    void Terminate() override {
        SequencerItem::Terminate();
        m_journal.Add(m_name + " terminate");
        if (onTerminate) onTerminate();
        ++m_calls;
    }

    std::function<void()> onInitialize;
    std::function<void()> onUpdate;
    std::function<void()> onTerminate;
    bool clearActiveInInitialize = false;

private:
    Journal& m_journal;
    std::string m_name;
    int m_runs;
    int m_updates;
    int m_calls;
};

// Runs n updates of ms each, stamping the journal with the update number (from 1 on,
// continuing across calls).
inline void Step(mwfw::Sequencer& sequencer, Journal& journal, int n, std::uint32_t ms = 33) {
    for (int i = 0; i < n; ++i) {
        ++journal.frame;
        sequencer.Update(ms);
    }
}

// The update (counted from 1) after which the sequencer was first empty; 0 when it was
// still busy after max updates.
inline int UpdatesUntilEmpty(mwfw::Sequencer& sequencer, std::uint32_t ms, int max = 1000) {
    for (int i = 1; i <= max; ++i) {
        sequencer.Update(ms);
        if (sequencer.IsEmpty()) return i;
    }
    return 0;
}

} // namespace seqtest

#endif
