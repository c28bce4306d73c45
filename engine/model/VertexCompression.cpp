/*
 * Maps compressed vertex positions back to object space and picks the table index that stands for
 * a normal.
 */
#include "engine/model/VertexCompression.h"

#include "engine/math/NormalTable.h"

namespace mw {

Matrix4 CreateCompressedToObject(const MeshRenderData* data) {
    Matrix4 translation;
    Matrix4 scale;
    translation.CreateTranslation(Vector3(data->offset[0], data->offset[1], data->offset[2]));
    scale.CreateScale(Vector3(data->scale[0], data->scale[1], data->scale[2]));
    // Scale acts first: byte 10 with scale 2 and offset 5 gives 25.
    return translation * scale;
}

std::uint8_t VectorToIndex(const Vector3& v) {
    std::uint8_t best = 0;
    FixedPoint bestDot;
    for (unsigned i = 0; i < kNormalTableSize; ++i) {
        const FixedPoint d = g_NormalTable[i].dot(v);
        // Strictly greater, so a later equal match does not replace the first.
        if (d > bestDot) {
            bestDot = d;
            best = static_cast<std::uint8_t>(i);
        }
    }
    return best;
}

} // namespace mw
