#ifndef MWFW_SCROLLERSCENEINITDATA_H
#define MWFW_SCROLLERSCENEINITDATA_H

#include <cstdint>

namespace mwfw {

// What a side-scroller is built with: geometry capacities, physics steps and iterations,
// an unused whole number, and the automatic arena's cell sizes (0: chosen from the level
// and the screen).
struct ScrollerSceneInitData {
    std::uint32_t wallCapacity;
    std::uint32_t ladderCapacity;
    std::uint32_t passThroughCapacity;
    // Lowest byte: physics steps per frame; next byte: iterations per step.
    std::uint32_t stepsAndIterations;
    std::uint32_t unused;
    std::uint32_t cellWidth;
    std::uint32_t cellHeight;
};

} // namespace mwfw

#endif
