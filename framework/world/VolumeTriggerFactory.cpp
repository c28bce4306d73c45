/*
 * Builds a trigger volume for a level entry, sets its position from the entry and passes it
 * through the finishing step before returning it.
 */
#include "framework/world/VolumeTriggerFactory.h"

#include "engine/agent/AgentContainer.h"
#include "engine/agent/AgentEntry.h"
#include "framework/level/Arena.h"
#include "framework/world/VolumeTrigger.h"
#include "framework/world/WorldScene.h"

namespace mwfw {

mw::Agent* VolumeTriggerFactory::CreateAgent(mw::AgentEntry* entry, const mw::AgentStyle* style,
                                             const mw::AttributeList& attributes) {
    mw::ContextPool* pool = GetEntryPool(entry);
    // The volume's constructor takes the pool by reference, so without one no trigger is created.
    if (!pool) return nullptr;
    WorldScene* world = mw::TypeCast<WorldScene>(entry->scene);
    // An entry without a container still gets a trigger, with a null arena.
    Arena* arena = entry->container ? mw::TypeCast<Arena>(entry->container->GetOwner()) : nullptr;
    VolumeTrigger* trigger = new VolumeTrigger(*pool, world, arena);
    trigger->SetPosition(entry->position);
    Finish(trigger, entry, style, attributes, true);
    return trigger;
}

std::uint32_t VolumeTriggerFactory::GetElementTypeId() const { return kElementTypeId; }

} // namespace mwfw
