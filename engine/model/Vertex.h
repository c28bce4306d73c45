#ifndef MW_VERTEX_H
#define MW_VERTEX_H

#include <cstdint>

namespace mw {

// A compressed vertex: one byte a coordinate (0 to 255, decompressed by its keyframe's
// scale and offset) and the index of its normal in g_NormalTable.
struct Vertex {
    static const std::uint32_t kSize = 4;

    std::uint8_t x;
    std::uint8_t y;
    std::uint8_t z;
    std::uint8_t normalIndex;
};

} // namespace mw

#endif
