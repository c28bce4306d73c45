#ifndef MW_AGENTENGINE_H
#define MW_AGENTENGINE_H

#include "engine/agent/AgentContainer.h"

namespace mw {

// A scene's top-level container (no owner). Destroying it deletes every agent it holds.
class AgentEngine : public AgentContainer {
public:
    AgentEngine();
    ~AgentEngine() override;

    bool ContainsAgent(Agent* agent) override;
    // PrepareForUnload on every agent, in list order.
    void PrepareForUnload();
    void OutputDebugInformation();
};

} // namespace mw

#endif
