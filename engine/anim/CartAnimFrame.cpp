/*
 * Turns one frame of a tile animation into layer tables and a texture. LoadFrame has LoadToBuffer
 * fetch the block unless it is already buffered, measures layers and pixels against the block's
 * length, and only then decodes and uploads. The steps share the frame buffer, the pixel start and
 * the loaded entry, so each relies on the one before it.
 */
#include "engine/anim/CartAnimFrame.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/AutomationPrintf.h"
#include "engine/files/ByteReader.h"
#include "engine/anim/TileAnimData.h"

namespace mw {

namespace {

// Adding to - 1 before the truncating division carries a partial step upward: RoundUp(10, 4) is 13
// / 4 * 4 = 12, and 12 stays 12. The step must not be 0.
std::size_t RoundUp(std::size_t v, std::size_t to) { return (v + to - 1) / to * to; }

} // namespace

CartAnimFrame::CartAnimFrame(TileAnimData& data)
    : TileAnimFrame(data), m_Texture(TADTexFormat::GetUploadTextureFormat(data.GetHeader().format)) {
    // At least one word each, so no buffer is ever a null pointer.
    m_ReadBuffer.assign(std::max<std::size_t>(RoundUp(data.GetReadBufferSize(), 4), 4), 0);
    // The 15 spare bytes pay for moving the start up to a 16-byte boundary; a base one past a
    // boundary uses all of them.
    m_FrameBufferStorage.assign(RoundUp(data.GetFrameBufferSize(), 16) + 16 + 15, 0);
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(m_FrameBufferStorage.data());
    m_pFrameBuffer = m_FrameBufferStorage.data() + (RoundUp(base, 16) - base);

    // Every tile takes 12 bytes of the block and every layer at least 8.
    const std::size_t largestBlock = std::max(data.GetFrameBufferSize(), data.GetReadBufferSize());
    // Sized once for the largest block; LoadFrame checks a frame's tile count against this
    // capacity before decoding.
    m_Layers.assign(data.GetMaxLayersPerFrame(), TexFile::FrameLayer());
    m_TilePositions.assign(largestBlock / TexFile::kTileBytes, TexFile::TilePosition());
    m_TileTexCoords.assign(largestBlock / TexFile::kTileBytes, TexFile::TileTexCoord());

    if (!data.IsDeferredTexture()) m_Texture.Allocate();
}

CartAnimFrame::~CartAnimFrame() { m_Texture.Free(); }

// Only the last refused entry is remembered, so two bad entries shown in turn are reported each
// time.
bool CartAnimFrame::Refuse(const AnimFile::FrameEntry* entry, TileAnimData::Blame blame, const char* fault, int code) {
    if (entry != m_pRefusedEntry) {
        m_pRefusedEntry = entry;
        m_Data.RefuseStep("CartAnimFrame::LoadFrame", blame, "block at %u (%u bytes): %s (%d)",
                          entry ? entry->offset : 0u, entry ? entry->size : 0u, fault, code);
    }
    return false;
}

// The data is referenced, not copied, so it must outlive its use here. The recorded offset is what
// lets LoadFrame recognise the block later.
void CartAnimFrame::SetFrameData(const unsigned char* data, std::uint32_t size, std::size_t alignBase,
                                 std::uint32_t blockOffset) {
    m_pFrameData = data;
    m_BufferOffset = blockOffset;
    m_InflatedSize = size;
    m_FrameAlignBase = alignBase;
    m_bBufferValid = true;
    ++m_BlockLoads;
}

// The pixel start points into the same block, so it goes too. The loaded entry, its tables and its
// texture are untouched.
void CartAnimFrame::InvalidateBuffer() {
    m_bBufferValid = false;
    m_pFrameData = nullptr;
    m_pPixelStart = nullptr;
}

bool CartAnimFrame::LoadFrame(std::uint16_t sequence, std::uint16_t frame) {
    const AnimFile::FrameEntry* entry = m_Data.GetFrameEntry(sequence, frame);
    if (!entry) return false;
    if (entry == m_pFrameEntry) {
        ResetLayerCursor();
        return true;
    }
    // Entries are matched by block offset, so a different entry at the same offset is decoded from
    // the buffer without another read.
    if (!m_pFrameEntry || !m_bBufferValid || m_BufferOffset != entry->offset) {
        if (!LoadToBuffer(sequence, frame)) return false;
    }

    // Checked whole before anything is decoded, so a refused frame leaves the loaded one.
    const AnimFile::SequenceEntry* seq = m_Data.GetSequenceEntry(sequence);
    ByteReader r(m_pFrameData, m_InflatedSize);
    TexFile::FrameExtent extent = {};
    // With no layers the extent stays zero, so the pixel check below cannot refuse the frame.
    if (seq->layersPerFrame &&
        (!TexFile::MeasureFrameLayers(r, seq->layersPerFrame, extent) || extent.tiles > m_TilePositions.size())) {
        const TileAnimData::Blame blame = m_Data.BlameLayerWalk(extent);
        return Refuse(entry, blame,
                      blame == TileAnimData::eBlameAnimInTex ? "no layer blocks there" : "layer blocks run past the block");
    }
    // The base is added before rounding and taken off afterwards, so alignment follows the image
    // rather than the block. LoadToBuffer here passes 0; an override may pass another base.
    const std::size_t pixelOffset =
        seq->layersPerFrame ? TexFile::AlignPixelStart(m_FrameAlignBase + extent.end) - m_FrameAlignBase : 0;
    const std::size_t pixelBytes = TADTexFormat::UploadBytes(entry->width, entry->height, m_Data.GetHeader().format);
    const bool pixelsThere = pixelBytes && r.Has(pixelOffset, pixelBytes);
    // Missing pixels refuse the frame only when it has tiles and a nonzero pixel size. Otherwise
    // it loads with a null pixel start and UploadTextures leaves the texture alone.
    if (extent.tiles && pixelBytes && !pixelsThere)
        return Refuse(entry, TileAnimData::eBlameTexAsAnimSays, "pixels run past the block");

    ByteReader blocks(m_pFrameData, m_InflatedSize);
    std::size_t tiles = 0;
    TexFile::ReadFrameLayers(blocks, seq->layersPerFrame, m_Layers.data(), m_TilePositions.data(),
                             m_TileTexCoords.data(), m_TilePositions.size(), &tiles);
    m_pPixelStart = pixelsThere ? m_pFrameData + pixelOffset : nullptr;
    // Must come before UploadTextures, which takes the texture's size from the loaded entry.
    SetLoaded(seq, entry, seq->layersPerFrame ? m_Layers.data() : nullptr);
    m_TileUSize = FixedPoint();
    m_TileVSize = FixedPoint();
    if (tiles) {
        UploadTextures();
        // Raw 0x4000 is 0.25 in 16.16, so a 32-texel tile spans 31.75 texels and stops short of
        // its full width.
        const FixedPoint quarter = FixedPoint::FromRaw(0x4000);
        const AnimFile::Header& h = m_Data.GetHeader();
        m_TileUSize = TexelRatio(FixedPoint(static_cast<int>(h.tileWidth)) - quarter, entry->width);
        m_TileVSize = TexelRatio(FixedPoint(static_cast<int>(h.tileHeight)) - quarter, entry->height);
    }
    // After a good load, a later refusal of the same entry is reported again.
    m_pRefusedEntry = nullptr;
    return true;
}

bool CartAnimFrame::LoadToBuffer(std::uint16_t sequence, std::uint16_t frame) {
    const AnimFile::FrameEntry* entry = m_Data.GetFrameEntry(sequence, frame);
    if (!entry) return false;
    const AnimFile::Header& h = m_Data.GetHeader();
    if (entry->size > h.maxStoredFrameSize)
        return Refuse(entry, TileAnimData::eBlameAnim, "larger than the largest stored block");
    // The read buffer is no larger than the pixel file: the block cannot be in it.
    if (entry->size > m_Data.GetReadBufferSize())
        return Refuse(entry, TileAnimData::eBlameTexAsAnimSays, "larger than the whole file");
    if (!TADTexFormat::IsCompressed(h.format)) {
        // A raw block goes straight into the frame buffer, which may be the smaller one.
        if (entry->size > m_Data.GetFrameBufferSize())
            return Refuse(entry, TileAnimData::eBlameAnim, "larger than the frame buffer");
        // The read overwrites the frame buffer, so the old block is disowned first; after a short
        // read its offset must not match.
        InvalidateBuffer();
        if (!m_Data.ReadTexBlock(entry->offset, entry->size, m_pFrameBuffer))
            return Refuse(entry, TileAnimData::eBlameTexAsAnimSays, "short read");
        SetFrameData(m_pFrameBuffer, entry->size, 0, entry->offset);
        return true;
    }
    // This read lands in the separate read buffer, so a short read still leaves the previous block
    // valid. Only inflating destroys it, hence the later invalidation.
    if (!m_Data.ReadTexBlock(entry->offset, entry->size, m_ReadBuffer.data()))
        return Refuse(entry, TileAnimData::eBlameTexAsAnimSays, "short read");
    InvalidateBuffer();
    std::size_t length = 0;
    const int result =
        m_Data.Inflate(m_ReadBuffer.data(), entry->size, m_pFrameBuffer, m_Data.GetFrameBufferSize(), &length);
    // The block's place and size are the control file's: a stream that does not inflate
    // may be either file's damage.
    if (result != 0) return Refuse(entry, TileAnimData::eBlameTexAsAnimSays, "uncompress failed", result);
    // The inflated length, not the stored size, is the limit for LoadFrame's checks.
    SetFrameData(m_pFrameBuffer, static_cast<std::uint32_t>(length), 0, entry->offset);
    return true;
}

// Does nothing without a loaded entry, a nonzero size and a pixel start, so a call after the
// buffer was invalidated keeps the old pixels.
void CartAnimFrame::UploadTextures() {
    if (!m_pFrameEntry || !m_pFrameEntry->width || !m_pFrameEntry->height || !m_pPixelStart) return;
    const std::uint16_t w = m_pFrameEntry->width, h = m_pFrameEntry->height;
    const PixelFormat::ePixelFormat pixel = TADTexFormat::GetUploadPixelFormat(m_Data.GetHeader().format);
    // Same size: refill in place rather than re-specify the texture.
    if (m_Texture.GetWidth() == w && m_Texture.GetHeight() == h)
        m_Texture.UpdateSubRegion(0, 0, w, h, pixel, m_pPixelStart);
    else
        m_Texture.Update(w, h, pixel, m_pPixelStart);
}

// The loaded entry is forgotten along with the texture; otherwise LoadFrame would take its early
// return for that entry and never upload again.
void CartAnimFrame::UnloadOffscreenResources() {
    ClearLoaded();
    m_Texture.Free();
}

} // namespace mw
