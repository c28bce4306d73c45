#ifndef MW_TILESUBMESH_H
#define MW_TILESUBMESH_H

#include <cstdint>

namespace mw {

// The share of one world cell drawn with one material: a plain triangle list of
// triangleCount x 3 vertices at dataOffset inside the cell's chunk, in the interleaved
// layout its format bits name (bit 0 normals, bit 1 texture coordinates, bit 2 colours;
// higher bits unused). The two reserved words are kept as the file has them.
struct TileSubMesh {
    static const std::uint32_t kSize = 24;
    static const std::uint32_t kFormatNormals = 1;
    static const std::uint32_t kFormatTexCoords = 2;
    static const std::uint32_t kFormatColors = 4;

    std::uint32_t vertexFormat;
    std::uint32_t triangleCount;
    std::uint32_t dataOffset;
    std::uint32_t reserved[2];
    std::uint32_t materialIndex;

    // Bytes of one vertex in the chunk: 12, plus 12 with normals, 8 with texture
    // coordinates, 4 with colours.
    static std::uint32_t VertexSize(std::uint32_t format) {
        return 12u + ((format & kFormatNormals) ? 12u : 0u) + ((format & kFormatTexCoords) ? 8u : 0u) +
               ((format & kFormatColors) ? 4u : 0u);
    }
};

} // namespace mw

#endif
