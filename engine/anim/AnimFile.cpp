/*
 * Parse turns the bytes of an animation's control file into flat tables in a fixed order: header,
 * layer and sequence tables, a measuring pass over every sequence's data, then the data itself.
 * Frames, points, rectangles and callback values of all sequences lie end to end in shared
 * vectors, and the series and sequence records hold pointers into them. Those vectors must
 * therefore get their full capacity before the first record is appended. The getters then look
 * records up by index.
 */
#include "engine/anim/AnimFile.h"

#include <cstdarg>
#include <string>

#include "engine/core/AutomationPrintf.h"
#include "engine/files/ByteReader.h"

namespace mw {

// Each coordinate is the lowest value a signed 16-bit field can hold.
const AnimFile::PointEntry AnimFile::NIL_POINT_ENTRY = {-32768, -32768};
const AnimFile::RectEntry AnimFile::NIL_RECT_ENTRY = {-32768, -32768, -32768, -32768};

namespace {

// The getters hand these out by address or reference for an index out of range. Their counts are
// zero, so a loop over frames or series ends before it touches the null pointers.
const AnimFile::LayerEntry s_EmptyLayer = {0, FixedPoint()};
const AnimFile::SequenceEntry s_EmptySequence = {0, 0, 0, 0, 0, 0};
const AnimFile::SequenceData s_EmptySequenceData = {nullptr, nullptr, nullptr, nullptr, 0};

// Bytes of one sequence's data: frame entries, then point, rectangle and callback series.
std::uint64_t SequenceDataSize(const AnimFile::SequenceEntry& s) {
    // Widening the frame count first makes the products below 64-bit, so a huge count cannot wrap
    // to a small size. With 2 frames, one point series and one rectangle series: 2 * 12 + (4 + 8)
    // + (4 + 16) = 56 bytes.
    const std::uint64_t f = s.frameCount;
    return f * AnimFile::kFrameEntrySize + s.pointSeriesCount * (4u + 4u * f) +
           s.rectSeriesCount * (4u + 8u * f) + s.callbackSeriesCount * (4u + 4u * f);
}

} // namespace

AnimFile::AnimFile() { Clear(); }

// The series and sequence tables point into the value tables, so all are emptied together.
// Pointers obtained from the getters before this call are no longer valid.
void AnimFile::Clear() {
    m_Header = Header();
    m_Layers.clear();
    m_Sequences.clear();
    m_Frames.clear();
    m_Points.clear();
    m_Rects.clear();
    m_CallbackValues.clear();
    m_PointSeries.clear();
    m_RectSeries.clear();
    m_CallbackSeries.clear();
    m_SequenceTable.clear();
}

// Answers false so that a phase can print, empty the object and fail in one return statement.
bool AnimFile::Refuse(const char* name, const char* format, ...) {
    va_list args;
    va_start(args, format);
    RefuseAssetV((std::string("AnimFile::Parse: ") + name + ".anim").c_str(), "", format, args);
    va_end(args);
    Clear();
    return false;
}

bool AnimFile::Parse(const void* bytes, std::size_t size, const char* name) {
    Clear();
    // Refuse builds a std::string from the name, which must not be given null.
    if (!name) name = "";
    if (!bytes || size < kHeaderSize)
        return Refuse(name, "file of %zu bytes is shorter than its header", size);
    ByteReader r(bytes, size);
    Header h;
    ReadHeader(r, h);
    std::vector<LayerEntry> layers;
    std::vector<SequenceEntry> sequences;
    if (!ReadTables(r, h, layers, sequences, name)) return false;
    // The reader now stands just behind the sequence table, which is where the first sequence's
    // data starts.
    if (!MeasureSequences(sequences, r.Offset(), size, name)) return false;
    for (const SequenceEntry& s : sequences) ReadSequence(r, s);
    // Unreachable after the measuring above; kept so a later change cannot over-read quietly.
    if (!r.Ok()) return Refuse(name, "read past the end of the file");
    // Header, layers and sequences were decoded into locals and are stored only now that nothing
    // can be refused any more.
    m_Header = h;
    m_Layers.swap(layers);
    m_Sequences.swap(sequences);
    return true;
}

// Fields are read in file order from 0x04; the first four bytes are not examined. The two
// discarded U8 reads step over 0x1F and 0x21, which puts tileHeight at 0x20 and format at 0x22.
// The last read ends at 0x24, kHeaderSize, where the layer table begins.
void AnimFile::ReadHeader(ByteReader& r, Header& h) {
    r.Seek(0x04);
    h.texInflatedSize = r.U32();
    h.maxStoredFrameSize = r.U32();
    h.maxInflatedFrameSize = r.U32();
    h.sequenceCount = r.U32();
    h.texturePixelOffset = r.U32();
    h.layerCount = r.U16();
    h.textureWidth = r.U16();
    h.textureHeight = r.U16();
    h.tileWidth = r.U8();
    r.U8();
    h.tileHeight = r.U8();
    r.U8();
    h.format = r.U8();
    h.storageKind = r.U8();
}

bool AnimFile::ReadTables(ByteReader& r, const Header& h, std::vector<LayerEntry>& layers,
                          std::vector<SequenceEntry>& sequences, const char* name) {
    // Computed in 64 bits and checked before the resizes, so a false count cannot cause a large
    // allocation. 3 layers and 2 sequences need 36 + 24 + 32 = 92 bytes.
    const std::uint64_t tables = kHeaderSize + static_cast<std::uint64_t>(h.layerCount) * kLayerEntrySize +
                                 static_cast<std::uint64_t>(h.sequenceCount) * kSequenceEntrySize;
    if (tables > r.Size())
        return Refuse(name, "%u layers and %u sequences need %llu bytes, file has %zu", h.layerCount, h.sequenceCount,
                      static_cast<unsigned long long>(tables), r.Size());
    layers.resize(h.layerCount);
    for (LayerEntry& l : layers) {
        l.hash = r.U32();
        l.depth = FixedPoint::FromRaw(r.S32());
    }
    sequences.resize(h.sequenceCount);
    for (SequenceEntry& s : sequences) {
        s.hash = r.U32();
        // These four bytes are not kept, but they belong to the 16 of an entry.
        r.Skip(4);
        s.frameCount = r.U32();
        s.layersPerFrame = r.U8();
        s.pointSeriesCount = r.U8();
        s.rectSeriesCount = r.U8();
        s.callbackSeriesCount = r.U8();
    }
    return true;
}

bool AnimFile::MeasureSequences(const std::vector<SequenceEntry>& sequences, std::size_t dataStart, std::size_t size,
                                const char* name) {
    // Every sequence's data must be present before anything is decoded, so the tables can
    // be sized once and the series can point into them.
    std::uint64_t dataEnd = dataStart;
    std::uint64_t frames = 0, points = 0, rects = 0, callbacks = 0;
    std::uint64_t pointSeries = 0, rectSeries = 0, callbackSeries = 0;
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        const SequenceEntry& s = sequences[i];
        dataEnd += SequenceDataSize(s);
        // Checked after each sequence, which also bounds the totals by the file size, since every
        // frame, value and series takes up bytes of its own. Bytes left over after the last
        // sequence are accepted.
        if (dataEnd > size)
            return Refuse(name, "sequence %zu (%u frames) runs past the end of the file (%zu bytes)", i, s.frameCount,
                          size);
        frames += s.frameCount;
        points += static_cast<std::uint64_t>(s.pointSeriesCount) * s.frameCount;
        rects += static_cast<std::uint64_t>(s.rectSeriesCount) * s.frameCount;
        callbacks += static_cast<std::uint64_t>(s.callbackSeriesCount) * s.frameCount;
        pointSeries += s.pointSeriesCount;
        rectSeries += s.rectSeriesCount;
        callbackSeries += s.callbackSeriesCount;
    }
    m_Frames.reserve(frames);
    m_Points.reserve(points);
    m_Rects.reserve(rects);
    m_CallbackValues.reserve(callbacks);
    m_PointSeries.reserve(pointSeries);
    m_RectSeries.reserve(rectSeries);
    m_CallbackSeries.reserve(callbackSeries);
    m_SequenceTable.reserve(sequences.size());
    return true;
}

// Must be called once per sequence in table order, because the data blocks follow one another
// without offsets.
void AnimFile::ReadSequence(ByteReader& r, const SequenceEntry& s) {
    // The tables were reserved whole by MeasureSequences, so the series' pointers into
    // them stay put as the later sequences are appended.
    SequenceData d;
    // With sequences of 4 and 6 frames, the second gets firstFrame 4 and a third would get 10.
    d.firstFrame = static_cast<std::uint32_t>(m_Frames.size());
    for (std::uint32_t f = 0; f < s.frameCount; ++f) {
        FrameEntry e;
        e.offset = r.U32();
        e.size = r.U32();
        e.width = r.U16();
        e.height = r.U16();
        m_Frames.push_back(e);
    }
    const std::size_t firstPointSeries = m_PointSeries.size();
    for (unsigned p = 0; p < s.pointSeriesCount; ++p) {
        const std::uint32_t hash = r.U32();
        // Taken before the values are appended, so it marks where this series starts in the shared
        // table.
        const std::size_t first = m_Points.size();
        for (std::uint32_t f = 0; f < s.frameCount; ++f) {
            PointEntry e;
            e.x = r.S16();
            e.y = r.S16();
            m_Points.push_back(e);
        }
        m_PointSeries.push_back(PointSeries(hash, s.frameCount, m_Points.data() + first));
    }
    const std::size_t firstRectSeries = m_RectSeries.size();
    for (unsigned q = 0; q < s.rectSeriesCount; ++q) {
        const std::uint32_t hash = r.U32();
        const std::size_t first = m_Rects.size();
        for (std::uint32_t f = 0; f < s.frameCount; ++f) {
            RectEntry e;
            e.left = r.S16();
            e.top = r.S16();
            e.right = r.S16();
            e.bottom = r.S16();
            m_Rects.push_back(e);
        }
        m_RectSeries.push_back(RectSeries(hash, s.frameCount, m_Rects.data() + first));
    }
    const std::size_t firstCallbackSeries = m_CallbackSeries.size();
    for (unsigned k = 0; k < s.callbackSeriesCount; ++k) {
        const std::uint32_t hash = r.U32();
        const std::size_t first = m_CallbackValues.size();
        for (std::uint32_t f = 0; f < s.frameCount; ++f) m_CallbackValues.push_back(r.U32());
        m_CallbackSeries.push_back(CallbackSeries(hash, s.frameCount, m_CallbackValues.data() + first));
    }
    // A sequence without frames or series of a kind still gets a pointer here, which must not be
    // read; the counts in its SequenceEntry tell how many records are valid.
    d.frames = m_Frames.data() + d.firstFrame;
    d.pointSeries = m_PointSeries.data() + firstPointSeries;
    d.rectSeries = m_RectSeries.data() + firstRectSeries;
    d.callbackSeries = m_CallbackSeries.data() + firstCallbackSeries;
    // One record per sequence keeps this table's indices equal to those of m_Sequences, which
    // GetFrameEntry relies on.
    m_SequenceTable.push_back(d);
}

const AnimFile::LayerEntry* AnimFile::GetLayerEntry(std::uint32_t index) const {
    return index < m_Layers.size() ? &m_Layers[index] : &s_EmptyLayer;
}

const AnimFile::SequenceEntry* AnimFile::GetSequenceEntry(std::uint32_t index) const {
    return index < m_Sequences.size() ? &m_Sequences[index] : &s_EmptySequence;
}

const AnimFile::SequenceData& AnimFile::GetSequenceData(std::uint32_t index) const {
    return index < m_SequenceTable.size() ? m_SequenceTable[index] : s_EmptySequenceData;
}

const AnimFile::FrameEntry* AnimFile::GetFrameEntry(std::uint32_t sequence, std::uint32_t frame) const {
    // The sequence test comes first because the frame test indexes m_Sequences with it.
    if (sequence >= m_Sequences.size() || frame >= m_Sequences[sequence].frameCount) return nullptr;
    return &m_Frames[m_SequenceTable[sequence].firstFrame + frame];
}

// The index runs across all sequences in file order, counted as firstFrame is.
const AnimFile::FrameEntry* AnimFile::GetFrameEntryByIndex(std::uint32_t index) const {
    return index < m_Frames.size() ? &m_Frames[index] : nullptr;
}

} // namespace mw
