/*
 * Answers the factory protocol for its element type but returns null for every entry.
 */
#include "framework/level/WidgetFactory.h"

namespace mwfw {

mw::Agent* WidgetFactory::CreateAgent(mw::AgentEntry*, const mw::AgentStyle*, const mw::AttributeList&) {
    return nullptr;
}

std::uint32_t WidgetFactory::GetElementTypeId() const { return kElementTypeId; }

} // namespace mwfw
