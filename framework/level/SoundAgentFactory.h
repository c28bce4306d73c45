#ifndef MWFW_SOUNDAGENTFACTORY_H
#define MWFW_SOUNDAGENTFACTORY_H

#include <cstdint>

#include "engine/agent/AgentFactory.h"

namespace mwfw {

// Creates sound agents ("Sound"); they have no position.
class SoundAgentFactory : public mw::AgentFactory {
public:
    static constexpr std::uint32_t kElementTypeId = 0x0E1BD04Eu;

    mw::Agent* CreateAgent(mw::AgentEntry* entry, const mw::AgentStyle* style,
                           const mw::AttributeList& attributes) override;
    std::uint32_t GetElementTypeId() const override;
};

} // namespace mwfw

#endif
