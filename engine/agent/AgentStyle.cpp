/*
 * Sends a style's pairs to an agent through a temporary AttributeList.
 */
#include "engine/agent/AgentStyle.h"

#include "engine/agent/AttributeList.h"

namespace mw {

void AgentStyle::Apply(Agent* agent) const { AttributeList(pairs, count).Apply(agent); }

} // namespace mw
