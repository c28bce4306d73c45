#ifndef TESTS_SUPPORT_SEQUENCERTRACE_H
#define TESTS_SUPPORT_SEQUENCERTRACE_H

#include <cstdint>
#include <string>
#include <vector>

namespace mwfw {
class Sequencer;
class SequencerItem;
} // namespace mwfw

namespace testsupport {

// The steps a sequencer ran, as they became its head and as they left it, for tests
// that compare a scene's script with the steps it should take. Poll after every update
// of the sequencer (ActivityKit::TraceSequencer does, once a frame): a sequencer
// finishes at most one step per update, so every step that runs is seen.
//
//   testsupport::SequencerTrace& trace = kit.TraceSequencer(manager.GetSequencer());
//   kit.Pump(30);
//   EXPECT_EQ((std::vector<std::string>{"PlayStreamingSound PKQN0001", "Wait 500"}), trace.Started());
class SequencerTrace {
public:
    struct Step {
        bool started; // false: it left the queue (ended, or was taken out)
        std::string type; // the item's class without namespace or "SeqItem"
        std::string what; // clip name, animation data name and sequence hash, wait ms; or empty
        int frame;        // the poll count when it was seen
    };

    explicit SequencerTrace(mwfw::Sequencer& sequencer) : m_sequencer(&sequencer) {}

    void Poll();
    // The sequencer is going away: the running step is noted as ended, nothing more is read.
    void Detach();

    const std::vector<Step>& Steps() const { return m_steps; }
    // "type what" (or "type") of each started step, in order.
    std::vector<std::string> Started() const;
    // The same with "+ " before started and "- " before ended steps.
    std::vector<std::string> Lines() const;
    void Clear() { m_steps.clear(); }

    static std::string Describe(mwfw::SequencerItem* item, std::string& type);

private:
    mwfw::Sequencer* m_sequencer;
    mwfw::SequencerItem* m_head = nullptr;
    std::string m_headType;
    std::string m_headWhat;
    int m_polls = 0;
    std::vector<Step> m_steps;
};

} // namespace testsupport

#endif
