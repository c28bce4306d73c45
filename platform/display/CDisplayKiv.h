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

// A screen rectangle in pixels, right and bottom exclusive.
struct tRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// The display service: the screen's size, from the device profile.
class CDisplayKiv {
public:
    CDisplayKiv();

    // The device has one screen; every screen number answers it. The record lives as
    // long as this object.
    const tDisplayScreenStats* GetScreenStats(std::uint32_t screen) const;

    // Asks for the layers (a bit each; 0xFFFFFFFF all) to be composed again, within the
    // rectangle or, when it is null, whole. The desktop composes every frame whole, so
    // this only counts the request (platform::display::InvalidateCount).
    void Invalidate(unsigned long layers, tRect* rect);

private:
    mutable tDisplayScreenStats m_stats;
};

} // namespace Tavi
} // namespace Vornak

#endif
