#ifndef MWFW_VOLUMEFACTORY_H
#define MWFW_VOLUMEFACTORY_H

#include <cstdint>

#include "engine/agent/AgentFactory.h"

namespace mwfw {

// Creates volumes ("Volume") with pool key 0 through the factory protocol.
class VolumeFactory : public mw::AgentFactory {
public:
    static constexpr std::uint32_t kElementTypeId = 0xD89083DDu;

    mw::Agent* CreateAgent(mw::AgentEntry* entry, const mw::AgentStyle* style,
                           const mw::AttributeList& attributes) override;
    std::uint32_t GetElementTypeId() const override;
};

} // namespace mwfw

#endif
