#ifndef MW_VERTEXCOMPRESSION_H
#define MW_VERTEXCOMPRESSION_H

#include <cstdint>

#include "engine/math/Matrix4.h"
#include "engine/math/Vector3.h"
#include "engine/model/MeshRenderData.h"

namespace mw {

// The matrix taking a compressed position (three bytes 0 to 255) to object space:
// translation by the keyframe's offset times scale by its scale.
Matrix4 CreateCompressedToObject(const MeshRenderData* data);

// The index of the table normal closest in direction to v: the first of the largest dot
// products, 0 when none is above 0.
std::uint8_t VectorToIndex(const Vector3& v);

} // namespace mw

#endif
