#ifndef MWFW_CONDITIONALFUNCTIONSEQITEM_H
#define MWFW_CONDITIONALFUNCTIONSEQITEM_H

#include <cstdint>

#include <boost/function.hpp>

#include "framework/sequencer/SequencerItem.h"

namespace mwfw {

// When it starts, asks the predicate once and calls one of two actions; done at once.
class ConditionalFunctionSeqItem : public SequencerItem {
public:
    typedef boost::function<bool()> Predicate;
    typedef boost::function<void()> Action;

    ConditionalFunctionSeqItem(const Predicate& predicate, const Action& ifTrue, const Action& ifFalse,
                               std::uint32_t id = kSeqIdUntagged);

    void Initialize() override;

private:
    Predicate m_Predicate;
    Action m_IfTrue;
    Action m_IfFalse;
};

} // namespace mwfw

#endif
