#ifndef MW_TILEANIMDATA_H
#define MW_TILEANIMDATA_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NoCopy.h"
#include "engine/anim/AnimFile.h"
#include "engine/gl/GLTexture.h"
#include "engine/anim/TADTexFormat.h"
#include "engine/anim/TexFile.h"
#include "engine/math/FixedPoint.h"

struct libdeflate_decompressor;

namespace mw {

class TileAnimFrame;
class TileAnimation;

// The shared data of one tile animation: its ".anim" control file decoded, its ".tex"
// pixel file (kept in memory, or left open for per-frame reading), and for whole-texture
// storage the one texture every player draws from. Players must go before their data.
class TileAnimData : public NoCopy {
public:
    // Loads name + ".anim" and name + ".tex" from the AnimData search list. A missing or
    // corrupt ".anim" leaves an animation without sequences; a missing or corrupt ".tex"
    // keeps the sequences (timing, points, rectangles, callbacks) but draws nothing.
    TileAnimData(const char* name, bool inMemory, bool deferredTexture);
    // The same from images already in memory. Without the in-memory flag the ".tex" image
    // stands in for the open file: per-frame holders copy their blocks out of it.
    TileAnimData(const char* name, const void* anim, std::uint32_t animSize, const void* tex, std::uint32_t texSize,
                 bool inMemory, bool deferredTexture);
    virtual ~TileAnimData();

    // A new player of this data; the caller owns it.
    virtual TileAnimation* CreateCellAnimation();

    // A new frame holder for one player (the caller owns it), or null for a storage kind
    // other than 0 and 2.
    TileAnimFrame* GetNewFrameHolder();

    void AllocVRAM();
    void LoadVRAM();
    void FreeVRAM();
    bool IsVRAMReady() const { return true; }

    std::uint32_t GetNumSequences() const { return m_AnimFile.GetNumSequences(); }
    std::uint32_t GetNumLayers() const { return m_AnimFile.GetNumLayers(); }
    // By index; out of range answers an empty record.
    const AnimFile::LayerEntry* GetLayerEntry(std::uint16_t index) const { return m_AnimFile.GetLayerEntry(index); }
    // First layer entry with that name hash, or null.
    const AnimFile::LayerEntry* GetLayerEntry(std::uint32_t hash) const;
    // By index; out of range answers an empty record (no frames, no series).
    const AnimFile::SequenceEntry* GetSequenceEntry(std::uint32_t index) const { return m_AnimFile.GetSequenceEntry(index); }
    const AnimFile::SequenceData& GetSequenceData(std::uint32_t index) const { return m_AnimFile.GetSequenceData(index); }
    bool HasSequence(std::uint32_t hash) const;
    // First sequence with that name hash; 0 and a debug line when there is none.
    std::uint16_t GetSequenceIndexByName(std::uint32_t hash) const;
    // Low 16 bits of the frame count.
    std::uint16_t GetSequenceFrameCount(std::uint16_t index) const;
    // Null when the sequence or frame is out of range.
    const AnimFile::FrameEntry* GetFrameEntry(std::uint16_t sequence, std::uint16_t frame) const {
        return m_AnimFile.GetFrameEntry(sequence, frame);
    }
    // Whole-texture storage: the frame's first decoded layer block, or null when the frame
    // does not exist or its blocks do not lie inside the ".tex" data.
    const TexFile::FrameLayer* GetFrameLayer(std::uint16_t sequence, std::uint16_t frame) const;
    // The same for the frame holders: false when the frame cannot be drawn; first is null
    // for a frame whose sequence has no layers.
    bool GetWholeFrameLayers(std::uint16_t sequence, std::uint16_t frame, const TexFile::FrameLayer*& first) const;
    // Whole-texture pixels inside the ".tex" data, or null when they are not all there.
    const unsigned char* GetWholeTexturePixels() const;
    // First series of the sequence with that name hash, or null.
    const PointSeries* GetPointSeries(std::uint16_t sequence, std::uint32_t hash) const;
    const RectSeries* GetRectSeries(std::uint16_t sequence, std::uint32_t hash) const;
    // The i-th callback series of the sequence, or null when it has fewer.
    const CallbackSeries* GetCallbackSeries(std::uint16_t sequence, std::uint16_t i) const;
    // 0 when the sequence has no such series.
    std::uint32_t GetCallbackName(std::uint16_t sequence, std::uint16_t i) const;
    // 0 when the sequence has no such series or frame.
    std::uint32_t GetCallbackValue(std::uint16_t sequence, std::uint16_t i, std::uint16_t frame) const;

    // Bytes for a pixel count: twice the count for 20, 21, 40 and 41, the count for 42,
    // 0 for any other format.
    static std::uint32_t PixelsToTexSize(std::uint32_t pixels, std::uint8_t format);

    // For the frame holders and drawing.
    const std::string& GetName() const { return m_Name; }
    const AnimFile::Header& GetHeader() const { return m_AnimFile.GetHeader(); }
    const AnimFile& GetAnimFile() const { return m_AnimFile; }
    bool IsInMemory() const { return m_bInMemory; }
    bool IsDeferredTexture() const { return m_bDeferredTexture; }
    GLTexture& GetTexture() { return m_Texture; }
    FixedPoint GetTexelInsetU() const { return m_TexelInsetU; }
    FixedPoint GetTexelInsetV() const { return m_TexelInsetV; }
    std::uint16_t GetMaxCallbackSeriesCount() const { return m_MaxCallbackSeries; }
    std::uint8_t GetMaxLayersPerFrame() const { return m_MaxLayersPerFrame; }
    TileAnimFrame* GetLastFrameHolder() const { return m_pLastHolder; }
    void ForgetFrameHolder(const TileAnimFrame* holder);

    // The ".tex" data in memory (inflated for whole-texture storage), or null.
    const unsigned char* GetTexData() const { return m_TexData.empty() ? nullptr : m_TexData.data(); }
    std::size_t GetTexDataSize() const { return m_TexData.size(); }
    // Per-frame storage: read buffer and frame buffer sizes, the header's fields bounded by
    // what the ".tex" file can hold.
    std::uint32_t GetReadBufferSize() const { return m_ReadBufferSize; }
    std::uint32_t GetFrameBufferSize() const { return m_FrameBufferSize; }
    // Copies a stored block out of the ".tex" file (or the image standing in for it).
    // False when the block does not lie inside it or the read comes up short.
    bool ReadTexBlock(std::uint32_t offset, std::uint32_t size, unsigned char* dest) const;
    // Whether whole-texture frames can be drawn (the ".tex" data and its pixels are there).
    bool IsWholeTextureReady() const { return m_bWholeTextureReady; }
    // Which file a refused step names: the pixel file, the control file, the pixel file
    // read where the control file's numbers led (either of the two may be the damaged one),
    // or the control file whose numbers point where the pixel file holds nothing of the kind.
    enum Blame { eBlameTex, eBlameAnim, eBlameTexAsAnimSays, eBlameAnimInTex };
    // The one line of a refused step, "<where>: <name>.tex: <fault>" (".anim" for the
    // control file), with " [as <name>.anim gives it]" or " [in <name>.tex]" added when
    // the other file has a part in it; false. The names lead, so no cut of the line takes them.
    bool RefuseStep(const char* where, Blame blame, const char* format, ...) const
        __attribute__((format(printf, 4, 5)));
    // Whom a failed walk of a frame's layer blocks blames: a block of one of the control
    // file's layers whose tiles run past the bytes is a real block cut short or miscounted
    // (the pixel file, as the control file placed it); anything else means the control
    // file pointed where no layer block starts (a damaged offset or layer count).
    Blame BlameLayerWalk(const TexFile::FrameExtent& walk) const;
    // Inflates one whole zlib stream of stored bytes into at most capacity bytes of out;
    // 0 (and *inflated set) when it ends there and checks out, else the inflater's code.
    // One inflater, made on first use, serves the data and its frame holders.
    int Inflate(const unsigned char* stored, std::size_t size, unsigned char* out, std::size_t capacity,
                std::size_t* inflated);

private:
    void Construct();
    void LoadAnimFile();
    void LoadTexFile();
    void ParseAnimImage(const void* bytes, std::size_t size);
    // The ".tex" reader's steps; each refusal goes through RefuseTex.
    bool PrepareTexData(std::vector<unsigned char>& stored);
    bool InflateTexData(const std::vector<unsigned char>& stored);
    // Prints "TileAnimData::LoadTexFile: <file>: <fault>" naming the file blamed, drops
    // whatever of the ".tex" data was taken (the sequences stay, nothing draws); false.
    bool RefuseTex(Blame blame, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void DropTexData();
    void DecodeWholeTextureFrames();
    void SizeFrameBuffers(std::uint64_t texFileSize);

    std::string m_Name;
    bool m_bInMemory;
    bool m_bDeferredTexture;
    TileAnimFrame* m_pLastHolder = nullptr;
    FILE* m_pTexFile = nullptr;
    AnimFile m_AnimFile;
    // In-memory ".tex" data; also the stand-in for the file when built from memory.
    std::vector<unsigned char> m_TexData;
    bool m_bTexFromMemory = false;
    bool m_bWholeTextureReady = false;
    std::size_t m_WholePixelOffset = 0;
    GLTexture m_Texture{TextureFormat::eRGBA};
    FixedPoint m_TexelInsetU;
    FixedPoint m_TexelInsetV;
    std::uint16_t m_MaxCallbackSeries = 0;
    std::uint8_t m_MaxLayersPerFrame = 0;
    std::uint32_t m_ReadBufferSize = 0;
    std::uint32_t m_FrameBufferSize = 0;
    struct FreeInflater {
        void operator()(libdeflate_decompressor* inflater) const;
    };
    std::unique_ptr<libdeflate_decompressor, FreeInflater> m_pInflater;

    // Whole-texture storage: every frame's layer blocks decoded once, shared by all
    // players. m_FrameLayerStart holds, per frame entry, its first record or kNoLayers.
    static constexpr std::uint32_t kNoLayers = 0xFFFFFFFFu;
    std::vector<std::uint32_t> m_FrameLayerStart;
    std::vector<TexFile::FrameLayer> m_FrameLayers;
    std::vector<TexFile::TilePosition> m_TilePositions;
    std::vector<TexFile::TileTexCoord> m_TileTexCoords;
};

} // namespace mw

#endif
