/*
 * Walks a borrowed run of pairs, either handing them to an agent or searching for a key.
 */
#include "engine/agent/AttributeList.h"

#include "engine/agent/Agent.h"

namespace mw {

// For a duplicated key the agent receives both values, the later one last, while FindAttribute
// returns the earlier.
void AttributeList::Apply(Agent* agent) const {
    if (!agent || !m_pPairs) return;
    for (std::uint32_t i = 0; i < m_Count; ++i) {
        agent->HandleAction(m_pPairs[i].key, m_pPairs[i].value);
    }
}

const KeyValuePair* AttributeList::FindAttribute(std::uint32_t key) const {
    if (!m_pPairs) return nullptr;
    for (std::uint32_t i = 0; i < m_Count; ++i) {
        if (m_pPairs[i].key == key) return &m_pPairs[i];
    }
    return nullptr;
}

} // namespace mw
