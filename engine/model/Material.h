#ifndef MW_MATERIAL_H
#define MW_MATERIAL_H

#include <cstdint>

#include "engine/math/FixedPoint.h"

namespace mw {

class ByteReader;

// One material of a model file, as decoded from its 172-byte record. Sub-meshes name
// materials by index; render batches are keyed by id.
struct Material {
    static const std::uint32_t kRecordSize = 172;
    static const std::uint32_t kTextureNameSize = 32;

    std::uint32_t id;
    std::uint32_t nameHash;           // HashString of the material's name
    FixedPoint ambient[4];            // red, green, blue, alpha
    FixedPoint diffuse[4];
    FixedPoint emission[4];
    FixedPoint specular[4];
    char textureName[kTextureNameSize]; // NUL-terminated base name; empty: untextured
    FixedPoint texTranslate[2];       // s, t
    FixedPoint texRotate;             // degrees about z
    FixedPoint texScale[2];
    std::uint8_t wrapS;               // 0 clamp to edge, otherwise repeat
    std::uint8_t wrapT;
    std::uint8_t decal;               // the flags below: non-zero = set
    std::uint8_t normals;
    std::uint8_t colors;
    std::uint8_t alphaTest;
    std::uint8_t transparent;

    // Decodes one record at the reader's position; model and world files share it.
    void Read(ByteReader& r);
};

} // namespace mw

#endif
