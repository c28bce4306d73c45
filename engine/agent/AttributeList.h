#ifndef MW_ATTRIBUTELIST_H
#define MW_ATTRIBUTELIST_H

#include <cstdint>

#include "engine/agent/KeyValuePair.h"

namespace mw {

class Agent;

// A run of attribute pairs borrowed from their owner (an arena or the title's table).
class AttributeList {
public:
    AttributeList() : m_pPairs(nullptr), m_Count(0) {}
    AttributeList(const KeyValuePair* pairs, std::uint32_t count) : m_pPairs(pairs), m_Count(count) {}

    // HandleAction for every pair, first to last; the answers are not looked at.
    void Apply(Agent* agent) const;
    // The first pair with the key, or null.
    const KeyValuePair* FindAttribute(std::uint32_t key) const;

    const KeyValuePair* m_pPairs;
    std::uint32_t m_Count;
};

} // namespace mw

#endif
