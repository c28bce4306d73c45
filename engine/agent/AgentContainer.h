#ifndef MW_AGENTCONTAINER_H
#define MW_AGENTCONTAINER_H

#include <cstdint>
#include <vector>

#include "engine/agent/Agent.h"
#include "engine/core/EventSource.h"
#include "engine/core/RTTIBase.h"
#include "engine/math/Vector2.h"

namespace mw {

class Entity;

// Holds agents, updates the enabled ones once per frame in list order and listens to
// each, so that an agent's Destroy reaches it. While it walks its list (the update pass,
// or a walk its owner marks with SetUpdating) every add, remove and destroy is queued and
// applied after the walk, in the order asked. An agent is listened to from the moment its
// addition is queued, so a deletion elsewhere drops that addition. A destruction of an
// agent it holds, or is about to add, is honoured even after a removal queued before it;
// one of any other agent is ignored; one destroy per agent is kept. Before it deletes an
// agent it tells the agent's other holders to forget it, so no container keeps a pointer
// to a deleted agent.
class AgentContainer : public EventListener<Agent> {
public:
    explicit AgentContainer(Agent* owner, std::uint32_t capacity = 10);

    // Destroyed asks for the agent's destruction; Deleted makes the container forget it.
    void OnEventOccurred(Agent* agent, const EventData* data) override;
    // Stops listening to the agents still held or queued; deletes none of them.
    virtual ~AgentContainer();
    virtual void Pause();
    virtual void Resume();
    // The enabled agents (unless paused), then the queued requests (also when paused).
    virtual void Update(std::uint32_t ms);
    // The agent at that place of the list, or null.
    virtual Agent* GetAgentById(std::uint32_t index);
    virtual Agent* GetAgentByName(std::uint32_t name);
    // Appends, makes the owner the parent and listens; nothing when already held.
    virtual void DoAddAgent(Agent* agent);
    virtual bool ContainsAgent(Agent* agent);
    // Takes it out (the others keep their order), clears its parent and stops listening
    // (unless its addition is still queued).
    virtual void DoRemoveAgent(Agent* agent);
    // DoRemoveAgent, Deinit, the other holders forget it, delete. Nothing when it is
    // neither held nor queued for adding.
    virtual void DoDestroyAgent(Agent* agent);
    // The first agent of the vector with that name id, or null.
    virtual Agent* GetAgentByName(std::vector<Agent*>& agents, std::uint32_t name);

    // The first agent with that name id that is a T, or null.
    template <typename T>
    T* GetAgentByName(std::uint32_t name) {
        for (Agent* agent : m_Agents) {
            if (agent && agent->GetName() == name) {
                if (T* found = TypeCast<T>(agent)) return found;
            }
        }
        return nullptr;
    }

    void AddAgent(Agent* agent);
    void RemoveAgent(Agent* agent);
    void DestroyAgent(Agent* agent);
    void ProcessQueues();
    // Empties the list and the queue; the held agents keep their parent and their
    // listeners (agents only queued for adding are no longer listened to).
    void RemoveAllAgents();
    // ProcessQueues, then Deinit on every agent; they stay in the list.
    void DeinitAllAgents();
    // ProcessQueues, then every agent is let go and deleted, without Destroy or Deinit.
    void DestroyAllAgents();
    // The first enabled entity whose animation is hit by the point, or null.
    Entity* FindEntityAtPoint(const Vector2& point);

    bool IsPaused() const { return m_bPaused; }
    bool IsUpdating() const { return m_bUpdating; }
    // Owners that walk the list themselves (arenas around the physics step) mark it.
    void SetUpdating(bool updating);
    Agent* GetOwner() const { return m_pOwner; }
    std::size_t GetAgentCount() const { return m_Agents.size(); }
    const std::vector<Agent*>& GetAgents() const { return m_Agents; }
    std::size_t GetPendingRequestCount() const { return m_Requests.size(); }

protected:
    enum RequestKind { eAdd, eRemove, eDestroy };
    struct Request {
        RequestKind kind;
        Agent* agent;
    };

    // Forgets an agent another holder deletes: out of the list and the queue, no longer
    // listened to. Its parent is left alone.
    void ForgetAgent(Agent* agent);
    // Queued requests for the agent are dropped (it is about to be deleted).
    void DropRequests(Agent* agent);
    // In the list, or its addition queued.
    bool Holds(Agent* agent);
    bool IsQueuedForAdding(const Agent* agent) const;

    std::vector<Agent*> m_Agents;
    std::vector<Request> m_Requests;
    Agent* m_pOwner;
    bool m_bPaused;
    bool m_bUpdating;

private:
    AgentContainer(const AgentContainer&) = delete;
    AgentContainer& operator=(const AgentContainer&) = delete;

    void Enqueue(RequestKind kind, Agent* agent);
    // Takes the agent out of the list: its place is cleared during a walk, closed later.
    void TakeOut(Agent* agent);
    void CloseGaps();

    bool m_bHasGaps;
    bool m_bProcessing;
};

} // namespace mw

#endif
