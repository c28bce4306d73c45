/*
 * Decodes one glyph record by reading its fields in stored order: four raw 32-bit texture edges,
 * then four 16-bit values.
 */
#include "engine/text/CharacterEntry.h"

#include "engine/files/ByteReader.h"

namespace mw {

CharacterEntry CharacterEntry::Read(ByteReader& r) {
    CharacterEntry e;
    e.left = FixedPoint::FromRaw(r.S32());
    e.right = FixedPoint::FromRaw(r.S32());
    e.top = FixedPoint::FromRaw(r.S32());
    e.bottom = FixedPoint::FromRaw(r.S32());
    e.code = r.U16();
    e.width = r.U16();
    e.advance = r.S16();
    e.spacing = r.S16();
    return e;
}

} // namespace mw
