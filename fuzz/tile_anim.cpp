// Fuzzes the tile-animation loader: ".anim" decoding, ".tex" inflation and layer blocks,
// the three frame holders, playback, the point and rectangle queries, the hit tests and
// the batched drawing loop (GL calls without a current context do nothing).
//
// Input: one flags byte (bit 0 in-memory, bit 1 deferred texture, bit 2 loop, bit 3 play
// backward), the ".anim" size as a little-endian u32, the ".anim" bytes, then the ".tex"
// bytes. Every refusal prints a debug line; run with -close_fd_mask=2 to keep them quiet.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/HashString.h"
#include "engine/files/ByteReader.h"
#include "engine/anim/AnimInfo.h"
#include "engine/gl/RenderBuffer2D.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimFrame.h"
#include "engine/anim/TileAnimation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mw::ByteReader r(data, size);
    const std::uint8_t flags = r.U8();
    std::uint32_t animSize = r.U32();
    if (!r.Ok()) return 0;
    if (animSize > r.Remaining()) animSize = static_cast<std::uint32_t>(r.Remaining());
    const std::uint8_t* anim = data + r.Offset();
    const std::uint8_t* tex = anim + animSize;
    const std::uint32_t texSize = static_cast<std::uint32_t>(r.Remaining() - animSize);

    mw::TileAnimData animData("fuzz", anim, animSize, tex, texSize, (flags & 1) != 0, (flags & 2) != 0);
    mw::TileAnimation sprite(&animData);
    mw::RenderBuffer2D batch;
    sprite.SetLoop((flags & 4) != 0);
    sprite.SetAnchor(mw::HashConst("Anchor"));

    const std::uint32_t sequences = animData.GetNumSequences() < 16 ? animData.GetNumSequences() : 16;
    for (std::uint32_t s = 0; s < sequences; ++s) {
        const std::uint32_t hash = animData.GetSequenceEntry(s)->hash;
        sprite.Play(hash, (flags & 8) ? -1 : 0);
        const std::uint16_t frames = animData.GetSequenceFrameCount(static_cast<std::uint16_t>(s));
        const std::uint16_t steps = frames < 24 ? static_cast<std::uint16_t>(frames + 2) : 26;
        for (std::uint16_t i = 0; i < steps; ++i) {
            sprite.Update(100);
            sprite.DrawBuffered(batch);
            sprite.HitTest(mw::Vector2(mw::FixedPoint(i), mw::FixedPoint(i)));
            sprite.GetCellBoundingRect();
            sprite.GetRect(mw::BOUNDS_RECT_SERIES_HASH, -1, mw::CURRENT_SEQUENCE_HASH);
            for (std::uint16_t k = 0; k < animData.GetMaxCallbackSeriesCount(); ++k)
                sprite.GetCallback(animData.GetCallbackName(static_cast<std::uint16_t>(s), k));
            const mw::AnimFile::SequenceData& d = animData.GetSequenceData(s);
            const mw::AnimFile::SequenceEntry* e = animData.GetSequenceEntry(s);
            for (unsigned p = 0; p < e->pointSeriesCount; ++p) sprite.GetPoint(&d.pointSeries[p], i);
            for (unsigned q = 0; q < e->rectSeriesCount; ++q) sprite.GetRect(&d.rectSeries[q], i);
        }
        sprite.UnloadOffscreenResources();
    }
    batch.Flush();
    return 0;
}
