#ifndef MW_AGENTSTYLE_H
#define MW_AGENTSTYLE_H

#include <cstdint>

#include "engine/agent/KeyValuePair.h"

namespace mw {

class Agent;

// A named attribute set that many placements share. The id is the key the style manager
// keeps it under; the name (NUL-terminated, at most 31 characters) chooses the agent's
// animation data in the title's factories. Styles are constant records of the title.
struct AgentStyle {
    const KeyValuePair* pairs;
    std::uint32_t count;
    std::uint32_t styleId;
    char name[32];

    // HandleAction for every pair, first to last. Factories apply the style before the
    // placement's own list, so the placement wins on a shared key.
    void Apply(Agent* agent) const;
};

} // namespace mw

#endif
