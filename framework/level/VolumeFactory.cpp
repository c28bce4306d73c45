/*
 * Builds a Volume from a level entry, places it at the entry's position and passes it to Finish
 * with the style and attributes.
 */
#include "framework/level/VolumeFactory.h"

#include "engine/agent/AgentEntry.h"
#include "framework/level/Volume.h"

namespace mwfw {

mw::Agent* VolumeFactory::CreateAgent(mw::AgentEntry* entry, const mw::AgentStyle* style,
                                      const mw::AttributeList& attributes) {
    mw::ContextPool* pool = GetEntryPool(entry);
    // An entry without a context pool gets no volume, and null is returned.
    if (!pool) return nullptr;
    Volume* volume = new Volume(*pool, 0);
    volume->SetPosition(entry->position);
    Finish(volume, entry, style, attributes, true);
    return volume;
}

std::uint32_t VolumeFactory::GetElementTypeId() const { return kElementTypeId; }

} // namespace mwfw
