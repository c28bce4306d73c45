/*
 * Resolves a world agent's animation data by name through the scene's animation context. A missing
 * entry, scene, context or data map gives null.
 */
#include "game/world/WorldAgentFactory.h"

#include <cstring>

#include "engine/agent/AgentEntry.h"
#include "engine/agent/AgentStyle.h"
#include "engine/anim/AnimDataMap.h"
#include "engine/scene/AnimationContext.h"
#include "engine/scene/Scene.h"

namespace game {

mw::TileAnimData* WorldAgentAnimData(const mw::AgentEntry* entry, const mw::AgentStyle* style) {
    // The style's name field is a fixed array: never read past it.
    std::string name;
    if (style) name.assign(style->name, strnlen(style->name, sizeof(style->name)));
    // A null style and an empty name field both leave the string empty, so one test covers both.
    if (name.empty()) name = "StarPickup";
    mw::AnimationContext* context = (entry && entry->scene) ? entry->scene->GetAnimationContext() : nullptr;
    return (context && context->m_pAnimDataMap) ? context->m_pAnimDataMap->GetAnimData(name) : nullptr;
}

} // namespace game
