#ifndef MW_SEQUENCE_H
#define MW_SEQUENCE_H

#include <cstdint>

#include "engine/math/FixedPoint.h"

namespace mw {

// A named run through keyframes. id is what ModelInstance::Play looks for (the name's
// hash); firstKey, worked out at load, is where its key list sits in the model file's list.
struct Sequence {
    static const std::uint32_t kSize = 60;

    std::uint32_t id;
    FixedPoint frameRate;      // frames per second
    std::uint32_t framesPerKey; // frames from one keyframe to the next
    std::uint32_t keyCount;
    std::uint32_t keyListOffset;
    std::uint8_t loop;
    std::uint32_t firstKey;
};

} // namespace mw

#endif
