/*
 * Builds a sound agent in the pool of its level entry, then passes it with style and attributes to
 * the common Finish step.
 */
#include "framework/level/SoundAgentFactory.h"

#include "framework/level/SoundAgent.h"

namespace mwfw {

mw::Agent* SoundAgentFactory::CreateAgent(mw::AgentEntry* entry, const mw::AgentStyle* style,
                                          const mw::AttributeList& attributes) {
    mw::ContextPool* pool = GetEntryPool(entry);
    // Tested before the allocation, so a refused entry leaves nothing to free.
    if (!pool) return nullptr;
    SoundAgent* agent = new SoundAgent(*pool);
    Finish(agent, entry, style, attributes, true);
    return agent;
}

std::uint32_t SoundAgentFactory::GetElementTypeId() const { return kElementTypeId; }

} // namespace mwfw
