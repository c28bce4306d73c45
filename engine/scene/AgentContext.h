#ifndef MW_AGENTCONTEXT_H
#define MW_AGENTCONTEXT_H

namespace mw {

class AgentEngine;

// The scene's agent engine, as the scene hands it to its agents.
class AgentContext {
public:
    AgentContext() : m_pAgentEngine(nullptr) {}
    explicit AgentContext(AgentEngine* engine) : m_pAgentEngine(engine) {}

    AgentEngine* m_pAgentEngine;
};

} // namespace mw

#endif
