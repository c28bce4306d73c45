#ifndef MWFW_WIDGETFACTORY_H
#define MWFW_WIDGETFACTORY_H

#include <cstdint>

#include "engine/agent/AgentFactory.h"

namespace mwfw {

// Registered under "Widget", but widgets are not made from level data: it creates
// nothing.
class WidgetFactory : public mw::AgentFactory {
public:
    static constexpr std::uint32_t kElementTypeId = 0xDA7479E9u;

    mw::Agent* CreateAgent(mw::AgentEntry* entry, const mw::AgentStyle* style,
                           const mw::AttributeList& attributes) override;
    std::uint32_t GetElementTypeId() const override;
};

} // namespace mwfw

#endif
