#ifndef MWFW_CHECKBOOLFUNCTIONSEQITEM_H
#define MWFW_CHECKBOOLFUNCTIONSEQITEM_H

#include <cstdint>

#include <boost/function.hpp>

#include "framework/sequencer/SequencerItem.h"

namespace mwfw {

// Asks a bound predicate on every update and runs until it answers true.
class CheckBoolFunctionSeqItem : public SequencerItem {
public:
    typedef boost::function<bool()> Predicate;

    CheckBoolFunctionSeqItem(const Predicate& predicate, std::uint32_t id = kSeqIdUntagged);

    bool Update(std::uint32_t ms) override;

private:
    Predicate m_Predicate;
};

} // namespace mwfw

#endif
