/*
 * Declares a factory that ties one element type id to the creation of spawn points placed at their
 * entry's position.
 */
#ifndef MWFW_SPAWNPOINTFACTORY_H
#define MWFW_SPAWNPOINTFACTORY_H

#include <cstdint>

#include "engine/agent/AgentFactory.h"

namespace mwfw {

// Creates spawn points ("SpawnPoint") through the factory protocol.
class SpawnPointFactory : public mw::AgentFactory {
public:
    static constexpr std::uint32_t kElementTypeId = 0xCF4E0D38u;

    // Returns null when the entry yields no context pool.
    mw::Agent* CreateAgent(mw::AgentEntry* entry, const mw::AgentStyle* style,
                           const mw::AttributeList& attributes) override;
    std::uint32_t GetElementTypeId() const override;
};

} // namespace mwfw

#endif
