#ifndef MWFW_VOLUMETRIGGERFACTORY_H
#define MWFW_VOLUMETRIGGERFACTORY_H

#include <cstdint>

#include "engine/agent/AgentFactory.h"

namespace mwfw {

// Creates trigger volumes ("VolumeTrigger"), handing them the entry's world scene and the
// arena whose container takes them.
class VolumeTriggerFactory : public mw::AgentFactory {
public:
    static constexpr std::uint32_t kElementTypeId = 0x8F023BD1u;

    mw::Agent* CreateAgent(mw::AgentEntry* entry, const mw::AgentStyle* style,
                           const mw::AttributeList& attributes) override;
    std::uint32_t GetElementTypeId() const override;
};

} // namespace mwfw

#endif
