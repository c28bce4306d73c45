#ifndef MW_VRAMANIMFRAME_H
#define MW_VRAMANIMFRAME_H

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimFrame.h"

namespace mw {

// Frame holder of whole-texture storage: every frame draws from the data's one texture
// and its layer blocks are decoded once in the data, so loading a frame moves pointers.
class VRAMAnimFrame final : public TileAnimFrame {
public:
    explicit VRAMAnimFrame(TileAnimData& data);

    // Inline: a sprite's every draw loads its frame, mostly the one loaded already.
    bool LoadFrame(std::uint16_t sequence, std::uint16_t frame) override {
        if (!m_Data.IsWholeTextureReady()) return false;
        if (sequence == m_LoadedSequence && frame == m_LoadedFrame && m_pFrameEntry) {
            ResetLayerCursor();
            return true;
        }
        return LoadAnotherFrame(sequence, frame);
    }
    void UploadTextures() override {}
    GLTexture* GetTexture() override;

private:
    bool LoadAnotherFrame(std::uint16_t sequence, std::uint16_t frame);

    // The frame loaded last: the data's blocks do not move, so loading it again only
    // resets the cursor (a sprite's every draw loads its frame).
    std::uint16_t m_LoadedSequence = kNoIndex;
    std::uint16_t m_LoadedFrame = kNoIndex;
};

} // namespace mw

#endif
