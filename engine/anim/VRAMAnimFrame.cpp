/*
 * Loading a frame only points the holder at layer blocks and entries kept in TileAnimData, and the
 * texture is the data's own, so the data must outlive the holder.
 */
#include "engine/anim/VRAMAnimFrame.h"

#include "engine/anim/TileAnimData.h"

namespace mw {

VRAMAnimFrame::VRAMAnimFrame(TileAnimData& data) : TileAnimFrame(data) {
    m_bWholeTexture = true;
    const AnimFile::Header& h = data.GetHeader();
    if (h.textureWidth && h.textureHeight) {
        // 0x4000 is 0.25 in 16.16, so a 16-texel tile spans 15.75 texels.
        const FixedPoint quarter = FixedPoint::FromRaw(0x4000);
        m_TileUSize = TexelRatio(FixedPoint(static_cast<int>(h.tileWidth)) - quarter, h.textureWidth);
        m_TileVSize = TexelRatio(FixedPoint(static_cast<int>(h.tileHeight)) - quarter, h.textureHeight);
    }
}

bool VRAMAnimFrame::LoadAnotherFrame(std::uint16_t sequence, std::uint16_t frame) {
    const TexFile::FrameLayer* first = nullptr;
    // A failure returns before anything changes, leaving the earlier frame and its indices paired.
    if (!m_Data.GetWholeFrameLayers(sequence, frame, first)) return false;
    SetLoaded(m_Data.GetSequenceEntry(sequence), m_Data.GetFrameEntry(sequence, frame), first);
    m_LoadedSequence = sequence;
    m_LoadedFrame = frame;
    return true;
}

GLTexture* VRAMAnimFrame::GetTexture() { return &m_Data.GetTexture(); }

} // namespace mw
