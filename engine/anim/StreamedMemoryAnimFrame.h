#ifndef MW_STREAMEDMEMORYANIMFRAME_H
#define MW_STREAMEDMEMORYANIMFRAME_H

#include "engine/anim/CartAnimFrame.h"

namespace mw {

// Per-frame storage with the whole ".tex" image in memory: raw blocks are used in place,
// compressed ones are inflated from the image into the frame buffer.
class StreamedMemoryAnimFrame : public CartAnimFrame {
public:
    explicit StreamedMemoryAnimFrame(TileAnimData& data) : CartAnimFrame(data) {}

    bool LoadToBuffer(std::uint16_t sequence, std::uint16_t frame) override;
};

} // namespace mw

#endif
