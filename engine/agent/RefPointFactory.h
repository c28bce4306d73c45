#ifndef MW_REFPOINTFACTORY_H
#define MW_REFPOINTFACTORY_H

#include <cstdint>

#include "engine/agent/AgentFactory.h"

namespace mw {

// Creates reference points ("RefPoint"); the container that takes one gives it its
// parent, so the factory sets none.
class RefPointFactory : public AgentFactory {
public:
    static constexpr std::uint32_t kElementTypeId = 0x7B57F60Cu;

    Agent* CreateAgent(AgentEntry* entry, const AgentStyle* style, const AttributeList& attributes) override;
    std::uint32_t GetElementTypeId() const override;
};

} // namespace mw

#endif
