#ifndef MWFW_CONDITIONALLYSEQUENCESEQITEM_H
#define MWFW_CONDITIONALLYSEQUENCESEQITEM_H

#include <cstdint>

#include <boost/function.hpp>

#include "framework/sequencer/Sequencer.h"
#include "framework/sequencer/SequencerItem.h"

namespace mwfw {

// Chooses one of two items by a predicate when it starts and runs the chosen one on an
// inner sequencer (the chosen item starts in the same update); the other is deleted then.
// It runs until the chosen item has finished; a null choice ends it on its first update.
// It owns both items until the choice, and the inner sequencer owns the chosen one after.
class ConditionallySequenceSeqItem : public SequencerItem {
public:
    typedef boost::function<bool()> Predicate;

    ConditionallySequenceSeqItem(const Predicate& predicate, SequencerItem* ifTrue, SequencerItem* ifFalse,
                                 std::uint32_t id = kSeqIdUntagged);
    ~ConditionallySequenceSeqItem() override;

    void Initialize() override;
    bool Update(std::uint32_t ms) override;

    bool IsHandedOver() const { return m_bHandedOver; }

private:
    Predicate m_Predicate;
    SequencerItem* m_pIfTrue;
    SequencerItem* m_pIfFalse;
    Sequencer m_Inner;
    bool m_bHandedOver;
};

} // namespace mwfw

#endif
