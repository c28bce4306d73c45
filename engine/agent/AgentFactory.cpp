/*
 * Supplies the two steps that concrete factories share: finding the pool to build with, and
 * finishing an agent once it is placed.
 */
#include "engine/agent/AgentFactory.h"

#include "engine/agent/Agent.h"
#include "engine/agent/AgentContainer.h"
#include "engine/agent/AgentEntry.h"
#include "engine/agent/AgentStyle.h"
#include "engine/agent/AttributeList.h"
#include "engine/scene/Scene.h"

namespace mw {

ContextPool* AgentFactory::GetEntryPool(const AgentEntry* entry) {
    return (entry && entry->scene) ? entry->scene->GetContextPool() : nullptr;
}

void AgentFactory::Finish(Agent* agent, const AgentEntry* entry, const AgentStyle* style,
                          const AttributeList& attributes, bool giveParent) {
    if (!agent) return;
    // An entry without a container gives a null parent; with giveParent false the parent is left
    // untouched.
    if (giveParent) agent->SetParent((entry && entry->container) ? entry->container->GetOwner() : nullptr);
    if (style) style->Apply(agent);
    attributes.Apply(agent);
    // Init comes last so that it sees the values set by the style and attributes.
    agent->Init();
}

} // namespace mw
