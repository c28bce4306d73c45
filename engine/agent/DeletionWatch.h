#ifndef MW_DELETIONWATCH_H
#define MW_DELETIONWATCH_H

#include <functional>

#include "engine/agent/Agent.h"
#include "engine/core/EventData.h"
#include "engine/core/EventSource.h"

namespace mw {

// Lets an owner that keeps its own pointers to agents (a scene to its arenas) forget one
// that a container is about to delete: a container deletes an agent after the Destroy
// that reaches it, whoever else still points at the agent.
class DeletionWatch : public EventListener<Agent> {
public:
    explicit DeletionWatch(std::function<void(Agent*)> onDeleted) : m_OnDeleted(std::move(onDeleted)) {}
    DeletionWatch(const DeletionWatch&) = delete;
    DeletionWatch& operator=(const DeletionWatch&) = delete;

    void Watch(Agent* agent) {
        if (agent) agent->AddListener(this);
    }
    void Unwatch(Agent* agent) {
        if (agent) agent->RemoveListener(this);
    }
    void OnEventOccurred(Agent* agent, const EventData* data) override {
        if (agent && data && data->type == Agent::kEventDeleted && m_OnDeleted) m_OnDeleted(agent);
    }

private:
    std::function<void(Agent*)> m_OnDeleted;
};

} // namespace mw

#endif
