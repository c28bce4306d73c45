#ifndef MW_ACTIONLIST_H
#define MW_ACTIONLIST_H

#include <cstdint>

#include "engine/agent/Action.h"

namespace mw {

class AgentContext;

// A run of an arena's actions; the arena owns the array.
class ActionList {
public:
    ActionList() : m_pContext(nullptr), m_Count(0), m_pActions(nullptr) {}
    ActionList(AgentContext* context, std::uint32_t count, Action* actions)
        : m_pContext(context), m_Count(count), m_pActions(actions) {}

    AgentContext* m_pContext;
    std::uint32_t m_Count;
    Action* m_pActions;
};

} // namespace mw

#endif
