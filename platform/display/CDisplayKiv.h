#ifndef PLATFORM_CDISPLAYKIV_H
#define PLATFORM_CDISPLAYKIV_H

#include <cstdint>

namespace Vornak {
namespace Tavi {

// What GetScreenStats reports: height first, then width, in pixels.
struct tDisplayScreenStats {
    std::uint16_t height;
    std::uint16_t width;
};

// The display service: the screen's size, from the device profile.
class CDisplayKiv {
public:
    CDisplayKiv();

    // The device has one screen; every screen number answers it. The record lives as
    // long as this object.
    const tDisplayScreenStats* GetScreenStats(std::uint32_t screen) const;

private:
    mutable tDisplayScreenStats m_stats;
};

} // namespace Tavi
} // namespace Vornak

#endif
