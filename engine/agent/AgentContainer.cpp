/*
 * Applies changes to a list of agents either at once or, while the list is being walked, through a
 * queue of requests. The public add, remove and destroy calls test the updating flag and go to
 * Enqueue or straight to the matching Do method. Update clears that flag before it calls
 * ProcessQueues, which replays the requests in order. Places emptied during a walk stay null until
 * CloseGaps, so code that reads the list has to expect null entries.
 */
#include "engine/agent/AgentContainer.h"

#include <algorithm>

#include "engine/agent/Entity.h"
#include "engine/anim/Animation.h"
#include "engine/core/EventData.h"

namespace mw {

AgentContainer::AgentContainer(Agent* owner, std::uint32_t capacity)
    : m_pOwner(owner), m_bPaused(false), m_bUpdating(false), m_bHasGaps(false), m_bProcessing(false) {
    m_Agents.reserve(capacity);
    m_Requests.reserve(capacity);
}

// Agents outlive the container here, so a listener left behind would have them call into a
// destroyed object.
AgentContainer::~AgentContainer() {
    for (Agent* agent : m_Agents) {
        if (agent) agent->RemoveListener(this);
    }
    for (const Request& r : m_Requests) {
        if (r.kind == eAdd && r.agent) r.agent->RemoveListener(this);
    }
}

void AgentContainer::OnEventOccurred(Agent* agent, const EventData* data) {
    if (!agent || !data) return;
    if (data->type == Agent::kEventDestroyed) {
        // Outside a walk this deletes a held agent before returning, so code that fired the event
        // must not touch the agent afterwards.
        DestroyAgent(agent);
    } else if (data->type == Agent::kEventDeleted) {
        ForgetAgent(agent);
    }
}

void AgentContainer::Pause() { m_bPaused = true; }
void AgentContainer::Resume() { m_bPaused = false; }

void AgentContainer::Update(std::uint32_t ms) {
    if (!m_bPaused) {
        m_bUpdating = true;
        // By index: agents added meanwhile are queued, taken-out places become null.
        const std::size_t count = m_Agents.size();
        for (std::size_t i = 0; i < count; ++i) {
            Agent* agent = m_Agents[i];
            if (agent && agent->IsEnabled()) agent->Update(ms);
        }
        m_bUpdating = false;
    }
    ProcessQueues();
}

// The index is a place in the list, not the agent's own GetIndex value, and it shifts when an
// earlier agent is taken out.
Agent* AgentContainer::GetAgentById(std::uint32_t index) {
    return index < m_Agents.size() ? m_Agents[index] : nullptr;
}

Agent* AgentContainer::GetAgentByName(std::uint32_t name) { return GetAgentByName(m_Agents, name); }

void AgentContainer::DoAddAgent(Agent* agent) {
    if (!agent || ContainsAgent(agent)) return;
    m_Agents.push_back(agent);
    agent->SetParent(m_pOwner);
    agent->AddListener(this);
}

bool AgentContainer::ContainsAgent(Agent* agent) {
    return agent && std::find(m_Agents.begin(), m_Agents.end(), agent) != m_Agents.end();
}

void AgentContainer::DoRemoveAgent(Agent* agent) {
    if (!ContainsAgent(agent)) return;
    TakeOut(agent);
    agent->SetParent(nullptr);
    // Still listened to while an addition waits, so a deletion elsewhere drops it.
    if (!IsQueuedForAdding(agent)) agent->RemoveListener(this);
}

void AgentContainer::DoDestroyAgent(Agent* agent) {
    if (!Holds(agent)) return;
    if (ContainsAgent(agent)) DoRemoveAgent(agent);
    // Queue entries still naming the agent would dangle after the delete. This also stops
    // listening where DoRemoveAgent did not, so neither a Destroy made inside Deinit nor the
    // deleted event below comes back here.
    ForgetAgent(agent);
    agent->Deinit();
    // Sent while the agent is still alive, because other containers answer with ForgetAgent, which
    // calls RemoveListener on it.
    agent->FireEvent(agent, EventData(Agent::kEventDeleted, 0));
    delete agent;
}

Agent* AgentContainer::GetAgentByName(std::vector<Agent*>& agents, std::uint32_t name) {
    for (Agent* agent : agents) {
        if (agent && agent->GetName() == name) return agent;
    }
    return nullptr;
}

void AgentContainer::AddAgent(Agent* agent) {
    if (m_bUpdating) {
        Enqueue(eAdd, agent);
    } else {
        DoAddAgent(agent);
    }
}

void AgentContainer::RemoveAgent(Agent* agent) {
    if (m_bUpdating) {
        Enqueue(eRemove, agent);
    } else {
        DoRemoveAgent(agent);
    }
}

void AgentContainer::DestroyAgent(Agent* agent) {
    if (m_bUpdating) {
        Enqueue(eDestroy, agent);
    } else {
        DoDestroyAgent(agent);
    }
}

void AgentContainer::Enqueue(RequestKind kind, Agent* agent) {
    if (!agent) return;
    if (kind == eDestroy) {
        for (const Request& r : m_Requests) {
            if (r.kind == eDestroy && r.agent == agent) return;
        }
        // The destruction of an agent held (or about to be) wins over a removal asked for
        // before it, which would otherwise leave it to no one.
        if (Holds(agent)) {
            // Were the removal kept, remove A then destroy A would take A out first, and
            // DoDestroyAgent would then find it not held and return without deleting it.
            for (Request& r : m_Requests) {
                if (r.kind == eRemove && r.agent == agent) r.agent = nullptr;
            }
        }
    } else if (kind == eAdd) {
        // Its Destroy must reach the container, and its deletion elsewhere drop this.
        agent->AddListener(this);
    }
    m_Requests.push_back(Request{kind, agent});
}

void AgentContainer::ProcessQueues() {
    // Requests made while the queue is applied are applied at once (nothing is marked).
    if (m_bProcessing) return;
    m_bProcessing = true;
    CloseGaps();
    // For remove A followed by add A, the first pass takes A out but keeps listening because the
    // addition is still queued, and the second pass appends A at the end of the list.
    for (std::size_t i = 0; i < m_Requests.size(); ++i) {
        const Request request = m_Requests[i];
        // Off the queue before it is applied: what stays queued is still to come.
        m_Requests[i].agent = nullptr;
        // A null agent marks a request cancelled by Enqueue or DropRequests.
        if (!request.agent) continue;
        switch (request.kind) {
        case eAdd:
            DoAddAgent(request.agent);
            break;
        case eRemove:
            DoRemoveAgent(request.agent);
            break;
        case eDestroy:
            DoDestroyAgent(request.agent);
            break;
        }
    }
    m_Requests.clear();
    CloseGaps();
    m_bProcessing = false;
}

void AgentContainer::RemoveAllAgents() {
    // Agents only queued for adding were listened to for the queue's sake.
    for (const Request& r : m_Requests) {
        if (r.kind == eAdd && r.agent && !ContainsAgent(r.agent)) r.agent->RemoveListener(this);
    }
    m_Agents.clear();
    // Waiting destructions are dropped unapplied too, so those agents stay alive.
    m_Requests.clear();
    m_bHasGaps = false;
}

void AgentContainer::DeinitAllAgents() {
    ProcessQueues();
    // By index with the size read each time, since a Deinit override may add an agent directly and
    // make the vector reallocate.
    for (std::size_t i = 0; i < m_Agents.size(); ++i) {
        if (m_Agents[i]) m_Agents[i]->Deinit();
    }
}

void AgentContainer::DestroyAllAgents() {
    ProcessQueues();
    std::vector<Agent*> agents;
    // The list is emptied before anyone is told, so a Destroy of another agent from this batch,
    // fired by a listener or destructor, finds it no longer held and cannot delete it a second
    // time.
    agents.swap(m_Agents);
    m_bHasGaps = false;
    for (Agent* agent : agents) {
        if (!agent) continue;
        agent->SetParent(nullptr);
        agent->RemoveListener(this);
        agent->FireEvent(agent, EventData(Agent::kEventDeleted, 0));
        delete agent;
    }
}

// List order decides between overlapping entities; their depth is not consulted.
Entity* AgentContainer::FindEntityAtPoint(const Vector2& point) {
    for (Agent* agent : m_Agents) {
        Entity* entity = TypeCast<Entity>(agent);
        if (!entity || !entity->IsEnabled()) continue;
        Animation* animation = entity->GetAnimation();
        if (animation && animation->HitTest(point)) return entity;
    }
    return nullptr;
}

// Clearing the mark does not apply what was queued meanwhile; that waits for the next
// ProcessQueues or Update.
void AgentContainer::SetUpdating(bool updating) { m_bUpdating = updating; }

void AgentContainer::ForgetAgent(Agent* agent) {
    DropRequests(agent);
    if (ContainsAgent(agent)) TakeOut(agent);
    agent->RemoveListener(this);
}

void AgentContainer::DropRequests(Agent* agent) {
    for (Request& r : m_Requests) {
        // Entries are nulled rather than erased because ProcessQueues may be stepping through this
        // vector by index.
        if (r.agent == agent) r.agent = nullptr;
    }
}

// Counting a queued addition lets an agent that is added and destroyed within one walk still be
// deleted when the queue runs.
bool AgentContainer::Holds(Agent* agent) { return agent && (ContainsAgent(agent) || IsQueuedForAdding(agent)); }

bool AgentContainer::IsQueuedForAdding(const Agent* agent) const {
    for (const Request& r : m_Requests) {
        if (r.kind == eAdd && r.agent == agent) return true;
    }
    return false;
}

void AgentContainer::TakeOut(Agent* agent) {
    auto it = std::find(m_Agents.begin(), m_Agents.end(), agent);
    if (it == m_Agents.end()) return;
    if (m_bUpdating) {
        *it = nullptr;
        // If B is forgotten while A updates, [A, B, C] becomes [A, null, C], so C keeps index 2
        // and is still updated in this pass.
        m_bHasGaps = true;
    } else {
        m_Agents.erase(it);
    }
}

void AgentContainer::CloseGaps() {
    // Closing up during a walk would move later agents under the walker's index and make it skip
    // one.
    if (!m_bHasGaps || m_bUpdating) return;
    m_Agents.erase(std::remove(m_Agents.begin(), m_Agents.end(), nullptr), m_Agents.end());
    m_bHasGaps = false;
}

} // namespace mw
