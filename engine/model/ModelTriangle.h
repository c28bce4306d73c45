#ifndef MW_MODELTRIANGLE_H
#define MW_MODELTRIANGLE_H

#include <cstdint>

namespace mw {

// One triangle, corners in the order stored. The vertex index selects the compressed
// vertex and the vertex colour of a keyframe; the other the texture coordinate.
struct ModelTriangle {
    static const std::uint32_t kSize = 12;

    std::uint16_t vertexIndex[3];
    std::uint16_t texCoordIndex[3];
};

} // namespace mw

#endif
