#ifndef MW_ANIMFILE_H
#define MW_ANIMFILE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/anim/CallbackSeries.h"
#include "engine/anim/PointSeries.h"
#include "engine/anim/RectSeries.h"
#include "engine/math/FixedPoint.h"

namespace mw {

class ByteReader;

// The control file of a tile animation (".anim"), decoded into plain records. Every
// count and offset is checked against the bytes present while decoding; a file that does
// not hold what its header claims is refused whole and leaves the object empty.
class AnimFile {
public:
    struct Header {
        std::uint32_t texInflatedSize;      // 0x04: whole compressed ".tex" once inflated
        std::uint32_t maxStoredFrameSize;   // 0x08: per-frame read buffer
        std::uint32_t maxInflatedFrameSize; // 0x0C: per-frame frame buffer
        std::uint32_t sequenceCount;        // 0x10
        std::uint32_t texturePixelOffset;   // 0x14: whole-texture pixels in the ".tex" data
        std::uint16_t layerCount;           // 0x18
        std::uint16_t textureWidth;         // 0x1A
        std::uint16_t textureHeight;        // 0x1C
        std::uint8_t tileWidth;             // 0x1E
        std::uint8_t tileHeight;            // 0x20
        std::uint8_t format;                // 0x22, TADTexFormat
        std::uint8_t storageKind;           // 0x23
    };
    struct LayerEntry {
        std::uint32_t hash;
        FixedPoint depth;
    };
    struct SequenceEntry {
        std::uint32_t hash;
        std::uint32_t frameCount;
        std::uint8_t layersPerFrame;
        std::uint8_t pointSeriesCount;
        std::uint8_t rectSeriesCount;
        std::uint8_t callbackSeriesCount;
    };
    struct FrameEntry {
        std::uint32_t offset; // block in the ".tex" data
        std::uint32_t size;   // block as stored
        std::uint16_t width;  // the frame's own texture (per-frame storage)
        std::uint16_t height;
    };
    typedef PointSeries::Point PointEntry;
    typedef RectSeries::Rect RectEntry;
    static const PointEntry NIL_POINT_ENTRY;
    static const RectEntry NIL_RECT_ENTRY;

    // One record per sequence: where its frames and series start in the decoded tables.
    struct SequenceData {
        const FrameEntry* frames;
        const PointSeries* pointSeries;
        const RectSeries* rectSeries;
        const CallbackSeries* callbackSeries;
        std::uint32_t firstFrame; // index of frames[0] among all frame entries
    };

    enum StorageKind { ePerFrame = 0, eWholeTexture = 2 };

    static constexpr std::size_t kHeaderSize = 0x24;
    static constexpr std::size_t kLayerEntrySize = 8;
    static constexpr std::size_t kSequenceEntrySize = 16;
    static constexpr std::size_t kFrameEntrySize = 12;

    AnimFile();
    // The sequence table points into the decoded tables, so the object stays where it is.
    AnimFile(const AnimFile&) = delete;
    AnimFile& operator=(const AnimFile&) = delete;

    // Decodes a whole ".anim" image. On a fault prints a line naming the file and the fault,
    // leaves the object empty and answers false.
    bool Parse(const void* bytes, std::size_t size, const char* name);
    void Clear();

    const Header& GetHeader() const { return m_Header; }
    std::uint32_t GetNumSequences() const { return static_cast<std::uint32_t>(m_Sequences.size()); }
    std::uint32_t GetNumLayers() const { return static_cast<std::uint32_t>(m_Layers.size()); }
    std::uint32_t GetNumFrameEntries() const { return static_cast<std::uint32_t>(m_Frames.size()); }

    // By index; out of range answers a shared empty record (no frames, no series).
    const LayerEntry* GetLayerEntry(std::uint32_t index) const;
    const SequenceEntry* GetSequenceEntry(std::uint32_t index) const;
    const SequenceData& GetSequenceData(std::uint32_t index) const;
    // Null when the sequence or frame is out of range.
    const FrameEntry* GetFrameEntry(std::uint32_t sequence, std::uint32_t frame) const;
    const FrameEntry* GetFrameEntryByIndex(std::uint32_t index) const;

private:
    // The phases of Parse. Each refusal goes through Refuse.
    static void ReadHeader(ByteReader& r, Header& h);
    bool ReadTables(ByteReader& r, const Header& h, std::vector<LayerEntry>& layers,
                    std::vector<SequenceEntry>& sequences, const char* name);
    // Checks that every sequence's data lies inside the file and reserves the tables whole.
    bool MeasureSequences(const std::vector<SequenceEntry>& sequences, std::size_t dataStart, std::size_t size,
                          const char* name);
    void ReadSequence(ByteReader& r, const SequenceEntry& s);
    // Prints "AnimFile::Parse: <name>.anim: <fault>", empties the object and answers false.
    bool Refuse(const char* name, const char* format, ...) __attribute__((format(printf, 3, 4)));

    Header m_Header;
    std::vector<LayerEntry> m_Layers;
    std::vector<SequenceEntry> m_Sequences;
    std::vector<FrameEntry> m_Frames;
    std::vector<PointEntry> m_Points;
    std::vector<RectEntry> m_Rects;
    std::vector<std::uint32_t> m_CallbackValues;
    std::vector<PointSeries> m_PointSeries;
    std::vector<RectSeries> m_RectSeries;
    std::vector<CallbackSeries> m_CallbackSeries;
    std::vector<SequenceData> m_SequenceTable;
};

} // namespace mw

#endif
