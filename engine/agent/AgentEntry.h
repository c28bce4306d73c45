#ifndef MW_AGENTENTRY_H
#define MW_AGENTENTRY_H

#include <cstdint>

#include "engine/math/Vector3.h"

namespace mw {

class AgentContainer;
class Scene;

// One spawn record of an arena, filled from the level file.
struct AgentEntry {
    std::uint32_t elementTypeId; // name hash of the kind; selects the factory
    std::uint32_t styleId;       // 0: no style
    std::uint32_t attributeCount;
    Vector3 position;            // 16.16; z 0 for level placements
    Scene* scene;                // the scene that loads the level
    AgentContainer* container;   // the arena's container that will hold the agent

    AgentEntry() : elementTypeId(0), styleId(0), attributeCount(0), scene(nullptr), container(nullptr) {}
};

} // namespace mw

#endif
