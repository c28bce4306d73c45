/*
 * Decodes a material record field by field; the order and widths of the reads and skips are the
 * record's layout, so neither can change alone.
 */
#include "engine/model/Material.h"

#include "engine/files/ByteReader.h"

namespace mw {

// Covers 169 of the record's 172 bytes, so a caller walking a table must seek to each record
// instead of reading on.
void Material::Read(ByteReader& r) {
    id = r.U32();
    nameHash = r.U32();
    r.Skip(32);
    FixedPoint* colours[4] = {ambient, diffuse, emission, specular};
    for (FixedPoint* c : colours) {
        for (int k = 0; k < 4; ++k) c[k] = FixedPoint::FromRaw(r.S32());
    }
    r.Skip(4);
    r.Bytes(textureName, kTextureNameSize);
    // A name that fills its field is cut to keep its end.
    textureName[kTextureNameSize - 1] = '\0';
    texTranslate[0] = FixedPoint::FromRaw(r.S32());
    texTranslate[1] = FixedPoint::FromRaw(r.S32());
    texRotate = FixedPoint::FromRaw(r.S32());
    texScale[0] = FixedPoint::FromRaw(r.S32());
    texScale[1] = FixedPoint::FromRaw(r.S32());
    r.Skip(2);
    wrapS = r.U8();
    wrapT = r.U8();
    decal = r.U8();
    normals = r.U8();
    colors = r.U8();
    alphaTest = r.U8();
    transparent = r.U8();
}

} // namespace mw
