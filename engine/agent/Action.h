#ifndef MW_ACTION_H
#define MW_ACTION_H

#include <cstdint>

namespace mw {

// One scripted attribute change for the agent at an index of an arena's agent list.
struct Action {
    std::uint32_t agentIndex;
    std::uint32_t key;
    std::int32_t value;
};

} // namespace mw

#endif
