#ifndef MWFW_CHANGESTATESEQITEM_H
#define MWFW_CHANGESTATESEQITEM_H

#include <cstdint>

#include "framework/sequencer/SequencerItem.h"

namespace mwfw {

// Puts a state machine (the question manager) into a state; done at once. A template
// over the machine, so the sequencer stays below the classes that own sequencers:
//
//   new ChangeStateSeqItem(questionManager, QuestionManager::eFeedback, 0);
//
// The state handler may empty the sequencer this item runs on; the sequencer allows it.
template <typename Machine, typename State>
class ChangeStateSeqItem : public SequencerItem {
public:
    ChangeStateSeqItem(Machine* machine, State state, std::uint32_t id = kSeqIdUntagged)
        : SequencerItem(id), m_pMachine(machine), m_State(state) {}

    void Initialize() override {
        if (m_pMachine) m_pMachine->SetState(m_State);
    }

    State GetState() const { return m_State; }

private:
    Machine* m_pMachine;
    State m_State;
};

} // namespace mwfw

#endif
