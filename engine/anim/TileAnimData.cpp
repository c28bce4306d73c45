/*
 * Holds the control data and pixels of one animation and serves them to frame holders and playback
 * queries. The ".anim" bytes are parsed first, because the header's storage kind, format and sizes
 * decide how the ".tex" bytes are taken. A whole texture is read, inflated if compressed, and
 * decoded into shared layer and tile arrays; per-frame storage stays an open file or a memory
 * image, with only its buffer sizes worked out. Construct then uploads a whole texture unless that
 * is deferred. Pixel data refused as a whole is reported and emptied, while the sequences stay
 * usable.
 */
#include "engine/anim/TileAnimData.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdarg>
#include <map>

#include "engine/core/AutomationPrintf.h"
#include "engine/files/ByteReader.h"
#include "engine/files/FileSystem.h"
#include "engine/files/Loader.h"
#include "engine/files/PathRegistry.h"
#include "engine/gl/TextureLimits.h"
#include "engine/anim/CartAnimFrame.h"
#include "engine/anim/StreamedMemoryAnimFrame.h"
#include "engine/anim/TileAnimation.h"
#include "engine/anim/VRAMAnimFrame.h"

namespace mw {

namespace {

// A deflate stream never inflates to more than about 1032 times its size; a header that
// claims more than that for the bytes present is corrupt, and its buffer is not made.
const std::uint64_t kMaxInflateRatio = 1032;
// Added on top of the ratio so that very small inputs keep a workable limit: 10 stored bytes may
// claim up to 10 * 1032 + 1024 = 11344 bytes.
const std::uint64_t kInflateSlack = 1024;

// No animation's pixels come near this: a full-size texture of four bytes a pixel with
// room for its frame records. Buffers a header asks for beyond it are not made.
const std::uint64_t kMaxTexBytes = 2ull * kMaxTextureSide * kMaxTextureSide * 4u;

std::uint64_t MaxInflatedSize(std::uint64_t stored) {
    const std::uint64_t most = stored * kMaxInflateRatio + kInflateSlack;
    return most < kMaxTexBytes ? most : kMaxTexBytes;
}

} // namespace

TileAnimData::TileAnimData(const char* name, bool inMemory, bool deferredTexture)
    : m_Name(name ? name : ""), m_bInMemory(inMemory), m_bDeferredTexture(deferredTexture) {
    // The order is fixed: LoadTexFile depends on the header and sequence count that LoadAnimFile
    // leaves, and Construct uploads only what LoadTexFile has marked ready.
    LoadAnimFile();
    LoadTexFile();
    Construct();
}

// Builds the same state from images the caller already holds. The texture bytes are copied, so
// that buffer need not outlive the constructor, and a null control image is parsed as 0 bytes
// whatever size was passed.
TileAnimData::TileAnimData(const char* name, const void* anim, std::uint32_t animSize, const void* tex,
                           std::uint32_t texSize, bool inMemory, bool deferredTexture)
    : m_Name(name ? name : ""), m_bInMemory(inMemory), m_bDeferredTexture(deferredTexture) {
    AutomationPrintf("Load animation: %s\n", m_Name.c_str());
    ParseAnimImage(anim, anim ? animSize : 0);
    AutomationPrintf("Load texture: %s\n", m_Name.c_str());
    if (m_AnimFile.GetNumSequences() != 0) {
        // A null image is an empty one, as a ".tex" file of 0 bytes would be.
        std::vector<unsigned char> stored;
        if (tex) stored.assign(static_cast<const unsigned char*>(tex), static_cast<const unsigned char*>(tex) + texSize);
        const std::uint8_t kind = GetHeader().storageKind;
        if (kind == AnimFile::eWholeTexture || m_bInMemory) {
            PrepareTexData(stored);
        } else if (kind == AnimFile::ePerFrame) {
            // The image plays the open file: blocks are copied out of it as they would be read.
            m_TexData.swap(stored);
            // ReadTexBlock goes by this flag. m_pTexFile stays null on this path, so without it
            // each block read would fail.
            m_bTexFromMemory = true;
            SizeFrameBuffers(m_TexData.size());
        }
    }
    Construct();
}

// Last step of both constructors. AllocVRAM comes before LoadVRAM so that there is a texture to
// fill; with a deferred texture both are left for a later call. The two maxima are taken over all
// sequences and stay 0 when there are none.
void TileAnimData::Construct() {
    if (!m_bDeferredTexture) {
        AllocVRAM();
        LoadVRAM();
    }
    m_MaxCallbackSeries = 0;
    m_MaxLayersPerFrame = 0;
    for (std::uint32_t i = 0; i < GetNumSequences(); ++i) {
        const AnimFile::SequenceEntry* s = GetSequenceEntry(i);
        if (s->callbackSeriesCount > m_MaxCallbackSeries) m_MaxCallbackSeries = s->callbackSeriesCount;
        if (s->layersPerFrame > m_MaxLayersPerFrame) m_MaxLayersPerFrame = s->layersPerFrame;
    }
}

TileAnimData::~TileAnimData() {
    // A file is still open here only for per-frame storage read from disk; DropTexData closes it
    // and nulls the pointer when the data is refused.
    if (m_pTexFile) FileSystem::FileClose(m_pTexFile);
    m_pTexFile = nullptr;
    FreeVRAM();
}

TileAnimation* TileAnimData::CreateCellAnimation() { return new TileAnimation(this); }

void TileAnimData::LoadAnimFile() {
    AutomationPrintf("Load animation: %s\n", m_Name.c_str());
    PathRegistry* paths = PathRegistry::sm_pInstance;
    std::string path;
    if (!paths || !paths->FindFile(paths->m_AnimDataPaths, m_Name + ".anim", path)) {
        AutomationPrintf("TileAnimData::LoadAnimFile: %s.anim: not found", m_Name.c_str());
        return;
    }
    std::uint32_t size = 0;
    unsigned char* bytes = Loader::LoadFile(path, &size);
    if (!bytes) {
        RefuseAsset(("TileAnimData::LoadAnimFile: " + m_Name + ".anim").c_str(), path.c_str(), "cannot be read");
        return;
    }
    ParseAnimImage(bytes, size);
    // The bytes go as soon as they are parsed, so nothing kept in m_AnimFile may point into them.
    Loader::UnloadFile(bytes);
}

void TileAnimData::ParseAnimImage(const void* bytes, std::size_t size) {
    m_AnimFile.Parse(bytes, size, m_Name.c_str());
    const AnimFile::Header& h = GetHeader();
    // Such data keeps its sequences but gets no frame holder, so it never draws.
    if (GetNumSequences() != 0 && h.storageKind != AnimFile::eWholeTexture && h.storageKind != AnimFile::ePerFrame)
        RefuseStep("TileAnimData::LoadAnimFile", eBlameAnim,
                   "storage kind %u is neither per frame (%u) nor whole texture (%u)", h.storageKind,
                   AnimFile::ePerFrame, AnimFile::eWholeTexture);
    m_Texture.Initialize(TADTexFormat::GetUploadTextureFormat(h.format));
    // Raw 0x4000 is 0.25 in 16.16 fixed point (16384 / 65536), so both insets are a quarter of a
    // texel, taken relative to the texture's width and height.
    const FixedPoint quarter = FixedPoint::FromRaw(0x4000);
    m_TexelInsetU = TileAnimFrame::TexelRatio(quarter, h.textureWidth);
    m_TexelInsetV = TileAnimFrame::TexelRatio(quarter, h.textureHeight);
}

// Returns false in every case, so a caller can report and fail in one return statement. For an
// animation named "hero", eBlameAnimInTex names hero.anim and adds "in hero.tex", while
// eBlameTexAsAnimSays names hero.tex and adds "as hero.anim gives it"; the two plain blames add no
// second file.
bool TileAnimData::RefuseStep(const char* where, Blame blame, const char* format, ...) const {
    const bool anim = blame == eBlameAnim || blame == eBlameAnimInTex;
    const std::string file = m_Name + (anim ? ".anim" : ".tex");
    // A pixel file too short for the offsets it is read at may be cut short, or the
    // control file's numbers may be damaged: the line names both.
    const std::string source = blame == eBlameTexAsAnimSays ? "as " + m_Name + ".anim gives it"
                               : blame == eBlameAnimInTex   ? "in " + m_Name + ".tex"
                                                            : std::string();
    va_list args;
    va_start(args, format);
    RefuseAssetV((std::string(where) + ": " + file).c_str(), source.c_str(), format, args);
    va_end(args);
    return false;
}

// A header whose hash the control file also lists is taken for a real block cut short, so the
// pixel file is named. Everything else blames the control file's offset, including a walk that
// never started and one that succeeded but went over the budget, since both leave stoppedInHeader
// false.
TileAnimData::Blame TileAnimData::BlameLayerWalk(const TexFile::FrameExtent& walk) const {
    return walk.stoppedInHeader && GetLayerEntry(walk.stoppedHash) ? eBlameTexAsAnimSays : eBlameAnimInTex;
}

// Reports a fault and then discards the pixel data as a whole. The text is formatted here and
// passed on through "%s", so a percent sign in a path is not read as a format again. Text beyond
// 199 characters is cut.
bool TileAnimData::RefuseTex(Blame blame, const char* format, ...) {
    char fault[200];
    va_list args;
    va_start(args, format);
    if (std::vsnprintf(fault, sizeof fault, format, args) < 0) fault[0] = '\0';
    va_end(args);
    RefuseStep("TileAnimData::LoadTexFile", blame, "%s", fault);
    DropTexData();
    return false;
}

// Puts the pixel side back to its state before any ".tex" was loaded and leaves the sequences
// alone. The ready flag must fall together with m_TexData, because GetWholeTexturePixels and
// LoadVRAM rely on it before they touch the bytes. With m_FrameLayerStart empty,
// GetWholeFrameLayers answers false for every frame.
void TileAnimData::DropTexData() {
    if (m_pTexFile) FileSystem::FileClose(m_pTexFile);
    m_pTexFile = nullptr;
    m_TexData.clear();
    m_bTexFromMemory = false;
    m_bWholeTextureReady = false;
    m_WholePixelOffset = 0;
    m_ReadBufferSize = 0;
    m_FrameBufferSize = 0;
    m_FrameLayerStart.clear();
    m_FrameLayers.clear();
    m_TilePositions.clear();
    m_TileTexCoords.clear();
}

void TileAnimData::LoadTexFile() {
    AutomationPrintf("Load texture: %s\n", m_Name.c_str());
    // Without sequences nothing would ever read the pixels.
    if (m_AnimFile.GetNumSequences() == 0) return;
    PathRegistry* paths = PathRegistry::sm_pInstance;
    std::string path;
    if (!paths || !paths->FindFile(paths->m_AnimDataPaths, m_Name + ".tex", path)) {
        RefuseTex(eBlameTex, "not found");
        return;
    }
    // A whole texture or an in-memory animation reads the complete file now. Per-frame storage
    // otherwise only opens it, and blocks are fetched later by ReadTexBlock.
    const std::uint8_t kind = GetHeader().storageKind;
    if (kind == AnimFile::eWholeTexture || m_bInMemory) {
        std::uint32_t size = 0;
        unsigned char* bytes = Loader::LoadFile(path, &size);
        if (!bytes) {
            RefuseTex(eBlameTex, "cannot be read [%s]", path.c_str());
            return;
        }
        std::vector<unsigned char> stored(bytes, bytes + size);
        Loader::UnloadFile(bytes);
        PrepareTexData(stored);
    } else if (kind == AnimFile::ePerFrame) {
        m_pTexFile = FileSystem::FileOpen(path, "rb");
        std::uint32_t size = 0;
        // If the file opens but its size cannot be had, the handle is already in m_pTexFile, and
        // RefuseTex closes it by way of DropTexData.
        if (!m_pTexFile || !FileSystem::GetRegularFileSize(m_pTexFile, size)) {
            RefuseTex(eBlameTex, "cannot be opened [%s]", path.c_str());
            return;
        }
        SizeFrameBuffers(size);
    }
}

// Takes over the stored bytes. Raw data is swapped into m_TexData, so the caller's vector must not
// be relied on afterwards; compressed whole-texture data is only read from it. False means that
// RefuseTex has already reported the fault and emptied the pixel state.
bool TileAnimData::PrepareTexData(std::vector<unsigned char>& stored) {
    const AnimFile::Header& h = GetHeader();
    if (h.storageKind == AnimFile::eWholeTexture &&
        (h.textureWidth > kMaxTextureSide || h.textureHeight > kMaxTextureSide))
        return RefuseTex(eBlameAnim, "%u x %u pixels are more than a texture can hold", h.textureWidth,
                         h.textureHeight);
    // Per-frame data stays as stored even in a compressed format, because each frame's block is a
    // zlib stream of its own, inflated when that frame is loaded.
    if (h.storageKind == AnimFile::eWholeTexture && TADTexFormat::IsCompressed(h.format)) {
        if (!InflateTexData(stored)) return false;
    } else {
        m_TexData.swap(stored);
    }

    if (h.storageKind == AnimFile::eWholeTexture) {
        // The pixels first: data too short for them is refused whole (a file cut short),
        // before its frames are blamed one by one.
        const std::size_t pixels = TADTexFormat::UploadBytes(h.textureWidth, h.textureHeight, h.format);
        // The last row needs no padding: 3 x 2 pixels of 2 bytes take 8 + 6 = 14 bytes, not 16, so
        // data that ends right after the last pixel still passes.
        ByteReader r(m_TexData.data(), m_TexData.size());
        if (!r.Has(h.texturePixelOffset, pixels))
            return RefuseTex(eBlameTexAsAnimSays, "%u x %u pixels at %u run past the data (%zu bytes)", h.textureWidth,
                             h.textureHeight, h.texturePixelOffset, m_TexData.size());
        DecodeWholeTextureFrames();
        m_WholePixelOffset = h.texturePixelOffset;
        // Raised only once the pixel range is known to lie inside m_TexData. Single frames refused
        // during decoding do not hold it back, so the texture is still uploaded for the others.
        m_bWholeTextureReady = true;
    } else if (h.storageKind == AnimFile::ePerFrame) {
        SizeFrameBuffers(m_TexData.size());
    }
    return true;
}

bool TileAnimData::InflateTexData(const std::vector<unsigned char>& stored) {
    const AnimFile::Header& h = GetHeader();
    if (h.texInflatedSize == 0 || h.texInflatedSize > MaxInflatedSize(stored.size()))
        return RefuseTex(eBlameTexAsAnimSays, "inflated size %u impossible for %zu stored bytes", h.texInflatedSize,
                         stored.size());
    m_TexData.resize(h.texInflatedSize);
    std::size_t length = 0;
    const int result = Inflate(stored.data(), stored.size(), m_TexData.data(), m_TexData.size(), &length);
    // A stream longer than the size the control file gives may be whole and sound.
    if (result != 0)
        return RefuseTex(result == LIBDEFLATE_INSUFFICIENT_SPACE ? eBlameTexAsAnimSays : eBlameTex,
                         "uncompress failed (%d)", result);
    // A stream may yield fewer bytes than the header promises. Trimming to the real length makes
    // the later bounds checks fail on the missing part instead of accepting the zeros that resize
    // put there.
    m_TexData.resize(length);
    return true;
}

void TileAnimData::FreeInflater::operator()(libdeflate_decompressor* inflater) const {
    libdeflate_free_decompressor(inflater);
}

int TileAnimData::Inflate(const unsigned char* stored, std::size_t size, unsigned char* out, std::size_t capacity,
                          std::size_t* inflated) {
    *inflated = 0;
    // Made on first use and then kept, so raw animations never allocate one. libdeflate allows a
    // decompressor only one call at a time, so two threads must not inflate through the same
    // object.
    if (!m_pInflater) m_pInflater.reset(libdeflate_alloc_decompressor());
    // Callers treat any nonzero result as failure; libdeflate's own failure codes are positive, so
    // -1 stays distinct from them.
    if (!m_pInflater) return -1;
    return libdeflate_zlib_decompress(m_pInflater.get(), stored, size, out, capacity, inflated);
}

// Cuts the header's two buffer sizes down to what the file could really need. With a 100-byte file
// in a compressed format and a header asking for 5000 stored and 200000 inflated bytes, stored
// becomes 100 and inflated 100 * 1032 + 1024 = 104224, unless kMaxTexBytes is lower. A raw block
// cannot grow, so there the file's own size is the limit.
void TileAnimData::SizeFrameBuffers(std::uint64_t texFileSize) {
    const AnimFile::Header& h = GetHeader();
    // No block can be larger than the file that holds it.
    const std::uint64_t stored = h.maxStoredFrameSize < texFileSize ? h.maxStoredFrameSize : texFileSize;
    const std::uint64_t limit =
        TADTexFormat::IsCompressed(h.format) ? MaxInflatedSize(stored) : std::min(texFileSize, kMaxTexBytes);
    const std::uint64_t inflated = h.maxInflatedFrameSize < limit ? h.maxInflatedFrameSize : limit;
    m_ReadBufferSize = static_cast<std::uint32_t>(stored);
    m_FrameBufferSize = static_cast<std::uint32_t>(inflated);
}

// Works in two passes: the first measures each distinct block and maps frames to it, the second
// decodes the blocks into arrays of exactly the measured size. The arrays must have their final
// size before decoding, because each FrameLayer keeps pointers into m_TilePositions and
// m_TileTexCoords that a later growth would leave dangling.
void TileAnimData::DecodeWholeTextureFrames() {
    const std::size_t size = m_TexData.size();
    const std::uint32_t frameCount = m_AnimFile.GetNumFrameEntries();
    m_FrameLayerStart.assign(frameCount, kNoLayers);
    // Distinct blocks of a well-formed file never overlap, so they cannot hold more tiles and
    // layers than the data has room for; overlapping blocks beyond that are refused.
    const std::uint64_t tileBudget = size / TexFile::kTileBytes;
    // For 1200 bytes of data the budgets are 100 tiles and 150 layers. Both are generous, since
    // headers and tiles really share the same bytes.
    const std::uint64_t layerBudget = size / TexFile::kLayerBlockHeaderSize;

    struct Block {
        std::uint32_t offset;
        std::uint8_t layers;
        std::uint32_t tiles;
        std::uint32_t first; // first layer record once decoded
    };
    std::vector<Block> blocks;
    std::map<std::uint64_t, std::uint32_t> blockOf; // (offset, layers) -> index into blocks
    std::vector<std::uint32_t> frameBlock(frameCount, kNoLayers);
    std::uint64_t tiles = 0, layers = 0;
    std::uint32_t refusedAsAnimSays = 0, refusedInTex = 0;

    for (std::uint32_t s = 0; s < GetNumSequences(); ++s) {
        const AnimFile::SequenceEntry* seq = GetSequenceEntry(s);
        const AnimFile::SequenceData& data = GetSequenceData(s);
        for (std::uint32_t f = 0; f < seq->frameCount; ++f) {
            const AnimFile::FrameEntry& e = data.frames[f];
            // The low 8 bits hold the layer count, so sequences that read one offset with
            // different layer counts get separate blocks: offset 0x20 with 3 layers gives 0x2003.
            // Frames that agree on both share one decoded block, and its tiles count once against
            // the budget.
            const std::uint64_t key = (static_cast<std::uint64_t>(e.offset) << 8) | seq->layersPerFrame;
            auto known = blockOf.find(key);
            if (known != blockOf.end()) {
                frameBlock[data.firstFrame + f] = known->second;
                continue;
            }
            ByteReader r(m_TexData.data(), size);
            // Zeroed because a failed Seek skips the measuring, and BlameLayerWalk still reads the
            // stop fields afterwards.
            TexFile::FrameExtent extent = {};
            if (!r.Seek(e.offset) || !TexFile::MeasureFrameLayers(r, seq->layersPerFrame, extent) ||
                tiles + extent.tiles > tileBudget || layers + seq->layersPerFrame > layerBudget) {
                // Blocks beyond the budget overlap others: the control file placed them so.
                ++(BlameLayerWalk(extent) == eBlameTexAsAnimSays ? refusedAsAnimSays : refusedInTex);
                // The frame keeps kNoLayers. The block is not entered in blockOf, so another frame
                // naming it is measured and counted again, which makes the totals below counts of
                // frames rather than of blocks.
                continue;
            }
            tiles += extent.tiles;
            layers += seq->layersPerFrame;
            const std::uint32_t index = static_cast<std::uint32_t>(blocks.size());
            blocks.push_back(Block{e.offset, seq->layersPerFrame, static_cast<std::uint32_t>(extent.tiles), 0});
            blockOf[key] = index;
            frameBlock[data.firstFrame + f] = index;
        }
    }
    // Those frames alone draw nothing; the rest of the data stays.
    if (refusedInTex)
        RefuseStep("TileAnimData::LoadTexFile", eBlameAnimInTex, "%u frames point where the data holds no layer blocks",
                   refusedInTex);
    if (refusedAsAnimSays)
        RefuseStep("TileAnimData::LoadTexFile", eBlameTexAsAnimSays, "%u frames have layer blocks outside the data",
                   refusedAsAnimSays);

    m_FrameLayers.assign(static_cast<std::size_t>(layers), TexFile::FrameLayer());
    m_TilePositions.assign(static_cast<std::size_t>(tiles), TexFile::TilePosition());
    m_TileTexCoords.assign(static_cast<std::size_t>(tiles), TexFile::TileTexCoord());
    // The two counters advance differently: ReadFrameLayers moves tileUsed itself and takes the
    // start of the tile arrays, while the layer pointer is passed already shifted and layerUsed is
    // moved on here.
    std::size_t layerUsed = 0, tileUsed = 0;
    for (Block& b : blocks) {
        ByteReader r(m_TexData.data(), size);
        r.Seek(b.offset);
        b.first = static_cast<std::uint32_t>(layerUsed);
        // Measured above, so this cannot fail; the arrays were sized from the same walk.
        TexFile::ReadFrameLayers(r, b.layers, m_FrameLayers.data() + layerUsed, m_TilePositions.data(),
                                 m_TileTexCoords.data(), m_TilePositions.size(), &tileUsed);
        layerUsed += b.layers;
    }
    // Turns each frame's block index into the index of its first layer record, which is known only
    // after decoding; refused frames keep kNoLayers.
    for (std::uint32_t i = 0; i < frameCount; ++i)
        if (frameBlock[i] != kNoLayers) m_FrameLayerStart[i] = blocks[frameBlock[i]].first;
}

// The return value, not the pointer, tells whether the frame can be used: a frame of a sequence
// with no layers returns true with first left null.
bool TileAnimData::GetWholeFrameLayers(std::uint16_t sequence, std::uint16_t frame,
                                       const TexFile::FrameLayer*& first) const {
    first = nullptr;
    if (!GetFrameEntry(sequence, frame)) return false;
    const std::uint32_t index = GetSequenceData(sequence).firstFrame + frame;
    if (index >= m_FrameLayerStart.size() || m_FrameLayerStart[index] == kNoLayers) return false;
    // With no layers the start index may equal m_FrameLayers.size(), so it must not be used as a
    // subscript.
    if (GetSequenceEntry(sequence)->layersPerFrame) first = &m_FrameLayers[m_FrameLayerStart[index]];
    return true;
}

// Null covers both a refused frame and one without layers; GetWholeFrameLayers tells them apart.
const TexFile::FrameLayer* TileAnimData::GetFrameLayer(std::uint16_t sequence, std::uint16_t frame) const {
    const TexFile::FrameLayer* first = nullptr;
    GetWholeFrameLayers(sequence, frame, first);
    return first;
}

// Points into m_TexData, so it holds only until the pixel data is dropped or this object is
// destroyed.
const unsigned char* TileAnimData::GetWholeTexturePixels() const {
    return m_bWholeTextureReady ? m_TexData.data() + m_WholePixelOffset : nullptr;
}

// Picks the holder by where a frame's pixels come from: the shared texture, the memory image or
// the open file. Other storage kinds get null, which callers must expect.
TileAnimFrame* TileAnimData::GetNewFrameHolder() {
    switch (GetHeader().storageKind) {
    case AnimFile::eWholeTexture:
        return new VRAMAnimFrame(*this);
    case AnimFile::ePerFrame:
        if (m_bInMemory) return new StreamedMemoryAnimFrame(*this);
        else {
            CartAnimFrame* holder = new CartAnimFrame(*this);
            // Remembered without being owned, so ForgetFrameHolder has to be called before this
            // holder is deleted, or the pointer dangles.
            if (m_bDeferredTexture) m_pLastHolder = holder;
            return holder;
        }
    default:
        return nullptr;
    }
}

// Compares first, so that giving up an older holder leaves a newer one remembered.
void TileAnimData::ForgetFrameHolder(const TileAnimFrame* holder) {
    if (m_pLastHolder == holder) m_pLastHolder = nullptr;
}

void TileAnimData::AllocVRAM() {
    const AnimFile::Header& h = GetHeader();
    if (h.storageKind == AnimFile::eWholeTexture && h.textureWidth && h.textureHeight) m_Texture.Allocate();
}

void TileAnimData::LoadVRAM() {
    const AnimFile::Header& h = GetHeader();
    // Missing or short pixel data is never handed to GL.
    if (h.storageKind == AnimFile::eWholeTexture && h.textureWidth && h.textureHeight && m_bWholeTextureReady)
        m_Texture.Update(h.textureWidth, h.textureHeight, TADTexFormat::GetUploadPixelFormat(h.format),
                         GetWholeTexturePixels());
}

void TileAnimData::FreeVRAM() { m_Texture.Free(); }

// Searches in file order, so with duplicate hashes the first entry wins, as in the sequence and
// series lookups below.
const AnimFile::LayerEntry* TileAnimData::GetLayerEntry(std::uint32_t hash) const {
    for (std::uint32_t i = 0; i < GetNumLayers(); ++i) {
        const AnimFile::LayerEntry* l = m_AnimFile.GetLayerEntry(i);
        if (l->hash == hash) return l;
    }
    return nullptr;
}

bool TileAnimData::HasSequence(std::uint32_t hash) const {
    for (std::uint32_t i = 0; i < GetNumSequences(); ++i)
        if (GetSequenceEntry(i)->hash == hash) return true;
    return false;
}

// The fallback 0 is also the index of the first sequence, so a caller that must tell a miss from a
// hit asks HasSequence first.
std::uint16_t TileAnimData::GetSequenceIndexByName(std::uint32_t hash) const {
    for (std::uint32_t i = 0; i < GetNumSequences(); ++i)
        if (GetSequenceEntry(i)->hash == hash) return static_cast<std::uint16_t>(i);
    // A sequence missing from a damaged or refused control file: the line names the file.
    AutomationPrintf("Couldn't find sequence index by name: %u [%s.anim]", hash, m_Name.c_str());
    return 0;
}

std::uint16_t TileAnimData::GetSequenceFrameCount(std::uint16_t index) const {
    return static_cast<std::uint16_t>(GetSequenceEntry(index)->frameCount);
}

const PointSeries* TileAnimData::GetPointSeries(std::uint16_t sequence, std::uint32_t hash) const {
    const AnimFile::SequenceEntry* s = GetSequenceEntry(sequence);
    const AnimFile::SequenceData& d = GetSequenceData(sequence);
    for (unsigned i = 0; i < s->pointSeriesCount; ++i)
        if (d.pointSeries[i].GetHash() == hash) return &d.pointSeries[i];
    return nullptr;
}

const RectSeries* TileAnimData::GetRectSeries(std::uint16_t sequence, std::uint32_t hash) const {
    const AnimFile::SequenceEntry* s = GetSequenceEntry(sequence);
    const AnimFile::SequenceData& d = GetSequenceData(sequence);
    for (unsigned i = 0; i < s->rectSeriesCount; ++i)
        if (d.rectSeries[i].GetHash() == hash) return &d.rectSeries[i];
    return nullptr;
}

// Here i is a position within the sequence's callback series, not a hash as in the point and
// rectangle lookups.
const CallbackSeries* TileAnimData::GetCallbackSeries(std::uint16_t sequence, std::uint16_t i) const {
    if (i >= GetSequenceEntry(sequence)->callbackSeriesCount) return nullptr;
    return &GetSequenceData(sequence).callbackSeries[i];
}

std::uint32_t TileAnimData::GetCallbackName(std::uint16_t sequence, std::uint16_t i) const {
    const CallbackSeries* c = GetCallbackSeries(sequence, i);
    return c ? c->GetHash() : 0u;
}

// A missing series gives 0, which cannot be told from a stored value of 0; GetCallbackSeries shows
// the difference.
std::uint32_t TileAnimData::GetCallbackValue(std::uint16_t sequence, std::uint16_t i, std::uint16_t frame) const {
    const CallbackSeries* c = GetCallbackSeries(sequence, i);
    return c ? c->GetValue(frame) : 0u;
}

std::uint32_t TileAnimData::PixelsToTexSize(std::uint32_t pixels, std::uint8_t format) {
    switch (format) {
    case TADTexFormat::eRGBA5551:
    case TADTexFormat::eRGBA4444:
    case TADTexFormat::eZlibRGBA5551:
    case TADTexFormat::eZlibRGBA4444:
        return pixels * 2u;
    case TADTexFormat::eZlibLuminanceAlpha:
        return pixels;
    default:
        return 0;
    }
}

// Copies one block, still compressed if the format is, to dest, which must have room for size
// bytes. The offset counts from the start of the ".tex" data on both paths.
bool TileAnimData::ReadTexBlock(std::uint32_t offset, std::uint32_t size, unsigned char* dest) const {
    if (m_bTexFromMemory) {
        ByteReader r(m_TexData.data(), m_TexData.size());
        if (!r.Seek(offset)) return false;
        return r.Bytes(dest, size);
    }
    // A 32-bit long (the device's) cannot seek past 2 GiB.
    if (!m_pTexFile || (sizeof(long) < 8 && offset > 0x7FFFFFFFu)) return false;
    if (FileSystem::FileSeek(m_pTexFile, static_cast<long>(offset), 0) != 0) return false;
    // A short read counts as failure, though dest may already hold part of the block by then.
    return FileSystem::FileRead(dest, 1, size, m_pTexFile) == size;
}

} // namespace mw
