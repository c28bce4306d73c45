#ifndef PLATFORM_TTOUCHDATA_H
#define PLATFORM_TTOUCHDATA_H

#include <cstdint>

namespace Vornak {
namespace Tavi {

// One touch record, 16 bytes, as the event service delivers it.
struct tTouchData {
    std::uint16_t touchState; // 0 not touching, otherwise touching (pressure, 100 = 1.0)
    std::uint16_t x;          // device pixel, read as signed
    std::uint16_t y;          // device pixel from the top, read as signed
    std::uint16_t reserved;
    std::uint32_t time;       // milliseconds of the kernel clock when it arrived
    std::uint32_t sequence;   // running number of records since the service started
};

static_assert(sizeof(tTouchData) == 16, "touch records are 16 bytes");

} // namespace Tavi
} // namespace Vornak

#endif
