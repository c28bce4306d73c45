#ifndef MW_CARTANIMFRAME_H
#define MW_CARTANIMFRAME_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gl/GLTexture.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimFrame.h"

namespace mw {

// Frame holder of per-frame storage: reads the shown frame's block from the open ".tex"
// file, inflates it for the compressed formats, decodes its layer blocks and uploads its
// pixels into a small texture of its own, so players of one data set never overwrite
// each other's frame (with the deferred-texture flag the texture is made on the first
// upload rather than with the holder). A block is read again only when the shown block
// changes.
class CartAnimFrame : public TileAnimFrame {
public:
    explicit CartAnimFrame(TileAnimData& data);
    ~CartAnimFrame() override;

    bool LoadFrame(std::uint16_t sequence, std::uint16_t frame) override;
    void UploadTextures() override;
    GLTexture* GetTexture() override { return &m_Texture; }
    void UnloadOffscreenResources() override;
    // Brings the frame's block into the frame buffer; false when it is too large, cannot be
    // read in full or does not inflate.
    virtual bool LoadToBuffer(std::uint16_t sequence, std::uint16_t frame);

    std::uint32_t GetInflatedSize() const { return m_InflatedSize; }
    // Reads of the ".tex" data so far (a repeated block is not read again).
    std::uint32_t GetBlockLoadCount() const { return m_BlockLoads; }

protected:
    // Prints one line per refused frame entry (drawing retries every frame), naming the
    // file blamed, and answers false.
    bool Refuse(const AnimFile::FrameEntry* entry, TileAnimData::Blame blame, const char* fault, int code = 0);
    // Where LoadToBuffer left the block: alignBase is the block's offset from a 16-byte
    // boundary of the image it sits in, so the pixel start can be rounded as in the file.
    void SetFrameData(const unsigned char* data, std::uint32_t size, std::size_t alignBase, std::uint32_t blockOffset);
    void InvalidateBuffer();
    unsigned char* FrameBuffer() const { return m_pFrameBuffer; }

    std::vector<unsigned char> m_FrameBufferStorage;
    unsigned char* m_pFrameBuffer = nullptr; // first 16-byte boundary inside the storage
    std::uint32_t m_InflatedSize = 0;
    std::vector<unsigned char> m_ReadBuffer;
    GLTexture m_Texture;
    const unsigned char* m_pPixelStart = nullptr;

    const unsigned char* m_pFrameData = nullptr;
    std::size_t m_FrameAlignBase = 0;
    bool m_bBufferValid = false;
    std::uint32_t m_BufferOffset = 0; // the block the frame data holds
    const AnimFile::FrameEntry* m_pRefusedEntry = nullptr;
    std::uint32_t m_BlockLoads = 0;
    std::vector<TexFile::FrameLayer> m_Layers;
    std::vector<TexFile::TilePosition> m_TilePositions;
    std::vector<TexFile::TileTexCoord> m_TileTexCoords;
};

} // namespace mw

#endif
