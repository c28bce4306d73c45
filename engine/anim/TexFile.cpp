/*
 * Walks the layer blocks of one frame in two passes that share the same bounds rule:
 * MeasureFrameLayers counts the tiles so that a caller can size its arrays, and ReadFrameLayers
 * fills them. Each block is an 8-byte header, then all its positions, then all its texture
 * coordinates.
 */
#include "engine/anim/TexFile.h"

#include "engine/files/ByteReader.h"

namespace mw {

bool TexFile::MeasureFrameLayers(ByteReader& r, unsigned layerCount, FrameExtent& out) {
    out.end = r.Offset();
    out.tiles = 0;
    out.stoppedInHeader = false;
    out.stoppedHash = 0;
    for (unsigned i = 0; i < layerCount; ++i) {
        const std::uint32_t hash = r.U32();
        const std::uint32_t tiles = r.U32();
        if (!r.Ok()) return false;
        // Multiplied in 64 bits so a huge count cannot wrap: 357913942 tiles need 4294967304
        // bytes, which 32 bits would cut to 8.
        if (static_cast<std::uint64_t>(tiles) * kTileBytes > r.Remaining()) {
            out.stoppedInHeader = true;
            out.stoppedHash = hash;
            return false;
        }
        r.Skip(static_cast<std::size_t>(tiles) * kTileBytes);
        out.tiles += tiles;
    }
    out.end = r.Offset();
    return r.Ok();
}

bool TexFile::ReadFrameLayers(ByteReader& r, unsigned layerCount, FrameLayer* layers,
                              TilePosition* positions, TileTexCoord* texCoords,
                              std::size_t tileCapacity, std::size_t* tilesUsed) {
    // Counted in a local, so a failure leaves the caller's *tilesUsed unchanged although the
    // arrays may be partly written.
    std::size_t used = *tilesUsed;
    for (unsigned i = 0; i < layerCount; ++i) {
        FrameLayer& layer = layers[i];
        layer.hash = r.U32();
        layer.tileCount = r.U32();
        if (!r.Ok()) return false;
        const std::uint64_t n = layer.tileCount;
        if (n * kTileBytes > r.Remaining() || n > tileCapacity - used) return false;
        layer.positions = positions + used;
        layer.texCoords = texCoords + used;
        for (std::uint32_t t = 0; t < layer.tileCount; ++t) {
            positions[used + t].x = r.S16();
            positions[used + t].y = r.S16();
        }
        for (std::uint32_t t = 0; t < layer.tileCount; ++t) {
            texCoords[used + t].u = r.S32();
            texCoords[used + t].v = r.S32();
        }
        used += layer.tileCount;
    }
    *tilesUsed = used;
    return r.Ok();
}

} // namespace mw
