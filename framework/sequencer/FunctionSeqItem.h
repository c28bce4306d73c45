#ifndef MWFW_FUNCTIONSEQITEM_H
#define MWFW_FUNCTIONSEQITEM_H

#include <cstdint>

#include <boost/function.hpp>

#include "framework/sequencer/SequencerItem.h"

namespace mwfw {

// Calls a bound function once, when it starts; done at once.
//   new FunctionSeqItem(boost::bind(&Rocket::Launch, rocket, speed), 0);
class FunctionSeqItem : public SequencerItem {
public:
    typedef boost::function<void()> Action;

    FunctionSeqItem(const Action& action, std::uint32_t id = kSeqIdUntagged);

    void Initialize() override;

private:
    Action m_Action;
};

} // namespace mwfw

#endif
