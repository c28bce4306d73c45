#ifndef MW_SEQUENCEINSTANCE_H
#define MW_SEQUENCEINSTANCE_H

#include <cstdint>

namespace mw {

struct Sequence;

// One sequence as an instance plays it: its clock and the keyframe interval the clock is
// in (from key keyIndex to the next one), all in milliseconds.
struct SequenceInstance {
    const Sequence* sequence;
    std::uint32_t keyIndex;
    std::uint32_t keyStart;
    std::uint32_t keyEnd;
    std::uint32_t time;
};

} // namespace mw

#endif
