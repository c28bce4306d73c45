#ifndef MWFW_MATHFACTSCYODATA_H
#define MWFW_MATHFACTSCYODATA_H

#include <cstdint>
#include <string>

#include "framework/curriculum/CYOStatus.h"

namespace mwfw {

// One entry of a math-facts curriculum: the device's value ("1.2": level, separator,
// sublevel), its place in the list, the level and sublevel read from it, and its status.
struct MathFactsCYOData {
    std::string value;
    std::uint32_t index = 0;
    std::int32_t level = 0;
    std::int32_t sublevel = 0;
    CYOStatus::eCYOStatus status = CYOStatus::eNotMastered;
};

} // namespace mwfw

#endif
