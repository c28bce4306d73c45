#ifndef GAME_AGENTSTYLES_H
#define GAME_AGENTSTYLES_H

#include <cstdint>

#include "engine/agent/AgentStyle.h"
#include "engine/agent/KeyValuePair.h"

namespace game {

// The title's agent styles, handed whole to the style manager by the world scene. A
// style's name is the animation data its elements are drawn with; its pairs are the
// attributes those elements share (the element's own attributes come after and win).
// Style ids run from 1 to 38 in table order; level files place elements by those ids.
constexpr std::uint32_t kAgentStyleCount = 38;
extern const mw::AgentStyle g_AgentStyles[kAgentStyleCount];
// Every style's pairs, one run after another.
extern const mw::KeyValuePair g_StyleAttributes[];
extern const std::uint32_t g_StyleAttributeCount;

// The style id of a style name; 0 when the table has none.
std::uint32_t FindAgentStyleId(const char* name);

} // namespace game

#endif
