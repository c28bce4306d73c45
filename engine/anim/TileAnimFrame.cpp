/*
 * Keeps the record of a holder's loaded frame, restarting the layer cursor whenever it changes,
 * and has the shared data forget the holder when it is destroyed.
 */
#include "engine/anim/TileAnimFrame.h"

#include "engine/anim/TileAnimData.h"

namespace mw {

TileAnimFrame::TileAnimFrame(TileAnimData& data) : m_Data(data) {}

TileAnimFrame::~TileAnimFrame() { m_Data.ForgetFrameHolder(this); }

void TileAnimFrame::SetLoaded(const AnimFile::SequenceEntry* sequence, const AnimFile::FrameEntry* frame,
                              const TexFile::FrameLayer* start) {
    m_pSequenceEntry = sequence;
    m_pFrameEntry = frame;
    m_pFrameStart = start;
    ResetLayerCursor();
}

void TileAnimFrame::ClearLoaded() { SetLoaded(nullptr, nullptr, nullptr); }

FixedPoint TileAnimFrame::TexelRatio(FixedPoint numerator, std::uint32_t dimension) {
    if (dimension == 0) return FixedPoint();
    // The number type's division with the divisor dimension << 16, kept in 64 bits.
    const std::int64_t quotient = (static_cast<std::int64_t>(numerator.Raw()) * 65536) / static_cast<std::int64_t>(dimension);
    // A numerator of 1.0 over 256: the quotient is 0x1000000, and the shift leaves raw 0x100,
    // which is 1/256.
    return FixedPoint::FromRaw(WrapTo32(quotient >> 16));
}

} // namespace mw
