#ifndef MW_TILEANIMFRAME_H
#define MW_TILEANIMFRAME_H

#include <cstdint>

#include "engine/core/NoCopy.h"
#include "engine/anim/AnimFile.h"
#include "engine/anim/TexFile.h"
#include "engine/math/FixedPoint.h"

namespace mw {

class GLTexture;
class TileAnimData;

// A player's frame holder: it brings the frame being shown into reach (its decoded layer
// blocks and its texture) and walks the frame's layers for drawing and hit tests.
class TileAnimFrame : public NoCopy {
public:
    static constexpr std::uint16_t kNoIndex = 0xFFFF;

    explicit TileAnimFrame(TileAnimData& data);
    virtual ~TileAnimFrame();

    // Makes that frame the loaded one and resets the layer cursor; true when its tiles and
    // texture are ready. On false the previously loaded frame stays.
    virtual bool LoadFrame(std::uint16_t sequence, std::uint16_t frame) = 0;
    virtual void UploadTextures() = 0;
    virtual GLTexture* GetTexture() = 0;
    // Lets go of per-frame resources while the player is off screen.
    virtual void UnloadOffscreenResources() {}
    // Set by each holder's constructor; read by every draw.
    FixedPoint GetTileUSize() const { return m_TileUSize; }
    FixedPoint GetTileVSize() const { return m_TileVSize; }

    TileAnimData& GetData() const { return m_Data; }
    // Whether this is a whole-texture holder (VRAMAnimFrame), whose load a sprite's draw
    // calls directly.
    bool IsWholeTextureHolder() const { return m_bWholeTexture; }
    bool HasLoadedFrame() const { return m_pFrameEntry != nullptr; }
    const AnimFile::FrameEntry* GetLoadedFrameEntry() const { return m_pFrameEntry; }
    const AnimFile::SequenceEntry* GetLoadedSequenceEntry() const { return m_pSequenceEntry; }
    std::uint8_t GetLayerCount() const { return m_pSequenceEntry ? m_pSequenceEntry->layersPerFrame : 0; }

    // Layer cursor over the loaded frame: reset, read the current layer, advance. Inline:
    // every draw of a sprite walks it.
    void ResetLayerCursor() {
        if (m_pFrameStart && GetLayerCount() != 0) {
            m_pCurrentLayer = m_pFrameStart;
            m_CurrentLayer = 0;
            m_pTilePositions = m_pCurrentLayer->positions;
            m_pTileTexCoords = m_pCurrentLayer->texCoords;
            m_CurrentTile = 0;
        } else {
            m_pCurrentLayer = nullptr;
            m_pTilePositions = nullptr;
            m_pTileTexCoords = nullptr;
            m_CurrentLayer = kNoIndex;
            m_CurrentTile = kNoIndex;
        }
    }
    void NextLayer() {
        if (IsLayerCursorDone()) return;
        ++m_CurrentLayer;
        m_CurrentTile = 0;
        if (m_CurrentLayer < GetLayerCount()) {
            ++m_pCurrentLayer;
            m_pTilePositions = m_pCurrentLayer->positions;
            m_pTileTexCoords = m_pCurrentLayer->texCoords;
        } else {
            m_pCurrentLayer = nullptr;
            m_pTilePositions = nullptr;
            m_pTileTexCoords = nullptr;
        }
    }
    bool IsLayerCursorDone() const { return m_CurrentLayer == kNoIndex || m_CurrentLayer >= GetLayerCount(); }
    const TexFile::FrameLayer* GetCurrentLayer() const { return m_pCurrentLayer; }
    std::uint16_t GetCurrentLayerIndex() const { return m_CurrentLayer; }
    std::uint16_t GetCurrentTileIndex() const { return m_CurrentTile; }
    void SetCurrentTileIndex(std::uint16_t tile) { m_CurrentTile = tile; }
    const TexFile::TilePosition* GetTilePositions() const { return m_pTilePositions; }
    const TexFile::TileTexCoord* GetTileTexCoords() const { return m_pTileTexCoords; }

    // numerator / dimension as a 16.16 quotient (the number type's division, without its
    // wrap for dimensions of 32768 and more); 0 for a dimension of 0.
    static FixedPoint TexelRatio(FixedPoint numerator, std::uint32_t dimension);

protected:
    // Loaded-frame bookkeeping shared by the holders.
    void SetLoaded(const AnimFile::SequenceEntry* sequence, const AnimFile::FrameEntry* frame,
                   const TexFile::FrameLayer* start);
    void ClearLoaded();

    TileAnimData& m_Data;
    const TexFile::FrameLayer* m_pFrameStart = nullptr;
    const TexFile::FrameLayer* m_pCurrentLayer = nullptr;
    const AnimFile::SequenceEntry* m_pSequenceEntry = nullptr;
    const TexFile::TilePosition* m_pTilePositions = nullptr;
    const TexFile::TileTexCoord* m_pTileTexCoords = nullptr;
    const AnimFile::FrameEntry* m_pFrameEntry = nullptr;
    std::uint16_t m_CurrentLayer = kNoIndex;
    std::uint16_t m_CurrentTile = kNoIndex;
    FixedPoint m_TileUSize;
    FixedPoint m_TileVSize;
    bool m_bWholeTexture = false;
};

} // namespace mw

#endif
