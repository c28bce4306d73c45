/*
 * Creates a spawn point in the pool of its level entry, places it, and completes it through the
 * common Finish step.
 */
#include "framework/level/SpawnPointFactory.h"

#include "engine/agent/AgentEntry.h"
#include "framework/level/SpawnPoint.h"

namespace mwfw {

mw::Agent* SpawnPointFactory::CreateAgent(mw::AgentEntry* entry, const mw::AgentStyle* style,
                                          const mw::AttributeList& attributes) {
    mw::ContextPool* pool = GetEntryPool(entry);
    if (!pool) return nullptr;
    SpawnPoint* point = new SpawnPoint(*pool);
    // Set before Finish, so the point already has its place when style and attributes are handed
    // over.
    point->SetPosition(entry->position);
    Finish(point, entry, style, attributes, true);
    return point;
}

std::uint32_t SpawnPointFactory::GetElementTypeId() const { return kElementTypeId; }

} // namespace mwfw
