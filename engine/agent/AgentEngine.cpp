/*
 * Acts as the root container by giving its base a null owner, and passes unload preparation on to
 * the agents.
 */
#include "engine/agent/AgentEngine.h"

namespace mw {

AgentEngine::AgentEngine() : AgentContainer(nullptr) {}

AgentEngine::~AgentEngine() { DestroyAllAgents(); }

bool AgentEngine::ContainsAgent(Agent* agent) { return AgentContainer::ContainsAgent(agent); }

void AgentEngine::PrepareForUnload() {
    // The size is read again on each pass, and null entries are skipped.
    for (std::size_t i = 0; i < m_Agents.size(); ++i) {
        if (m_Agents[i]) m_Agents[i]->PrepareForUnload();
    }
}

void AgentEngine::OutputDebugInformation() {}

} // namespace mw
