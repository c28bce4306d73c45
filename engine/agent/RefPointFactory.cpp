/*
 * Builds a point at the entry's position and finishes it without setting a parent.
 */
#include "engine/agent/RefPointFactory.h"

#include "engine/agent/AgentEntry.h"
#include "engine/agent/RefPoint.h"

namespace mw {

Agent* RefPointFactory::CreateAgent(AgentEntry* entry, const AgentStyle* style, const AttributeList& attributes) {
    ContextPool* pool = GetEntryPool(entry);
    // A null entry also ends here, before its position is read below.
    if (!pool) return nullptr;
    RefPoint* point = new RefPoint(*pool, entry->position);
    point->SetPosition(entry->position);
    Finish(point, entry, style, attributes, false);
    return point;
}

std::uint32_t RefPointFactory::GetElementTypeId() const { return kElementTypeId; }

} // namespace mw
