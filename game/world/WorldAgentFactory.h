#ifndef GAME_WORLDAGENTFACTORY_H
#define GAME_WORLDAGENTFACTORY_H

#include <cstdint>
#include <string>

#include "engine/agent/AgentEntry.h"
#include "engine/agent/AgentFactory.h"

namespace mw {
class TileAnimData;
}

namespace game {

// The animation data an element of the world is drawn with: the one its style names, or
// "StarPickup" when it has no style or the style no name. Loaded once per scene and shared.
mw::TileAnimData* WorldAgentAnimData(const mw::AgentEntry* entry, const mw::AgentStyle* style);

// The factory of one world kind: the kind is built on the entry scene's context pool with
// its style's animation data, placed at the entry, given its arena, then the style's and
// the element's own attributes (the element's win), then Init. Stateless.
//
// Kind supplies: Kind(mw::ContextPool&, mw::TileAnimData*) and kElementTypeId, the name
// hash of its class name (also its pool's and its type record's name).
template <typename Kind>
class WorldAgentFactory : public mw::AgentFactory {
public:
    mw::Agent* CreateAgent(mw::AgentEntry* entry, const mw::AgentStyle* style,
                           const mw::AttributeList& attributes) override {
        mw::ContextPool* pool = GetEntryPool(entry);
        if (!pool) return nullptr;
        Kind* agent = new Kind(*pool, WorldAgentAnimData(entry, style));
        agent->SetPosition(entry->position);
        Finish(agent, entry, style, attributes, true);
        return agent;
    }
    std::uint32_t GetElementTypeId() const override { return Kind::kElementTypeId; }
};

} // namespace game

#endif
