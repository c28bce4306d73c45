#ifndef MW_KEYVALUEPAIR_H
#define MW_KEYVALUEPAIR_H

#include <cstdint>

namespace mw {

// One attribute of a placement or a style: the name hash of the attribute and a whole
// number. Agents that need a 16.16 quantity shift the value themselves.
struct KeyValuePair {
    std::uint32_t key;
    std::uint32_t value;
};

} // namespace mw

#endif
