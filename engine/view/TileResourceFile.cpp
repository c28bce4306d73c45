/*
 * Turns a tile index file and a tile data file into decoded 2048-byte tiles on request. Initialize
 * finds the two paths and hands them to Open, which parses the index into a header and an entry
 * table and keeps the tile data in memory as loaded. LoadTile then looks up an entry, checks it
 * against the loaded data and inflates it. The two files load independently, so one may be present
 * without the other. Faults print a line and leave an empty index or a zeroed buffer, so callers
 * can carry on with blank tiles.
 */
#include "engine/view/TileResourceFile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <libdeflate.h>

#include "engine/core/AutomationPrintf.h"
#include "engine/files/ByteReader.h"
#include "engine/files/Loader.h"
#include "engine/files/PathRegistry.h"

namespace mw {

namespace {

// A file's own name, which lines give before anything else: the debug line's cut at 255
// characters must not take it, however long the folder it was found in.
std::string OwnName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "<what>: <own name>", or just what when there is no file.
std::string Where(const std::string& what, const std::string& path) {
    return path.empty() ? what : what + ": " + OwnName(path);
}

} // namespace

// The bytes came from Loader::LoadFile, so they go back through Loader instead of delete[].
void TileResourceFile::FreeTileData::operator()(unsigned char* data) const { Loader::UnloadFile(data); }

void TileResourceFile::FreeInflater::operator()(libdeflate_decompressor* inflater) const {
    libdeflate_free_decompressor(inflater);
}

TileResourceFile::TileResourceFile() {}

TileResourceFile::~TileResourceFile() {}

// Pointer and size are reset together, since LoadTile's bounds test relies on the size matching
// the bytes held. The inflater is kept for the next file.
void TileResourceFile::CloseTileData() {
    m_pTileData.reset();
    m_tileDataSize = 0;
}

bool TileResourceFile::IsTilePixelFormat(std::uint32_t pixelFormat) {
    // 3 is 5-6-5 (no alpha for an RGBA texture), 4 to 8 are byte formats.
    return pixelFormat < 3 || pixelFormat > 8;
}

void TileResourceFile::Initialize(const char* name) {
    // Set before anything is found or parsed, so the flag tells that opening was tried, not that
    // it worked.
    m_bInitialized = true;
    const std::string base = name ? name : "";
    // Both paths start empty: without a PathRegistry both messages print and Open receives two
    // empty paths, which clears whatever was held.
    std::string indexPath;
    std::string tilePath;
    if (PathRegistry::sm_pInstance) {
        PathRegistry::sm_pInstance->FindFile(PathRegistry::sm_pInstance->m_LevelPaths, base + ".til", indexPath);
        PathRegistry::sm_pInstance->FindFile(PathRegistry::sm_pInstance->m_LevelPaths, base + "-tiled.tex", tilePath);
    }
    if (indexPath.empty()) AutomationPrintf("TileResourceFile::Initialize: Cannot find [%s.til]", base.c_str());
    if (tilePath.empty()) AutomationPrintf("TileResourceFile::Initialize: Cannot find [%s-tiled.tex]", base.c_str());
    Open(indexPath, tilePath);
}

void TileResourceFile::Open(const std::string& indexPath, const std::string& tilePath) {
    m_bInitialized = true;
    if (indexPath.empty()) {
        ClearIndex(indexPath);
    } else {
        LoadTileIndexData(indexPath);
    }

    CloseTileData();
    m_tileName = tilePath;
    if (tilePath.empty()) return;
    // Loaded once: every tile is then inflated from memory, without a seek and a read each.
    std::uint32_t size = 0;
    m_pTileData.reset(Loader::LoadFile(tilePath, &size));
    if (!m_pTileData) {
        RefuseAsset(Where("TileResourceFile::Open", tilePath).c_str(), tilePath.c_str(), "Cannot load");
        return;
    }
    m_tileDataSize = size;
    // Allocated on the first successful load and reused by later ones. If this fails the tile data
    // stays held, and LoadTile answers false for stored tiles.
    if (!m_pInflater) m_pInflater.reset(libdeflate_alloc_decompressor());
    if (!m_pInflater)
        RefuseAsset(Where("TileResourceFile::Open", tilePath).c_str(), tilePath.c_str(), "No memory to inflate tiles");
}

bool TileResourceFile::RefuseIndex(const char* step, const char* format, ...) {
    va_list args;
    va_start(args, format);
    RefuseAssetV(Where(std::string("TileResourceFile::") + step, m_indexName).c_str(), m_indexName.c_str(), format,
                 args);
    va_end(args);
    ClearIndex(m_indexName);
    return false;
}

bool TileResourceFile::LoadTileIndexData(const std::string& path) {
    std::uint32_t size = 0;
    unsigned char* image = Loader::LoadFile(path, &size);
    if (!image) {
        // Records the path first, because RefuseIndex takes the file name it prints from
        // m_indexName.
        ClearIndex(path);
        return RefuseIndex("LoadTileIndexData", "Cannot load");
    }
    const bool ok = ParseTileIndexData(image, size, path.c_str());
    Loader::UnloadFile(image);
    return ok;
}

void TileResourceFile::ClearIndex(const std::string& name) {
    m_header = Header();
    m_entries.clear();
    m_indexName = name;
}

// Decodes into a local header and copies it to m_header last, so after a refusal the held header
// is all zeros and lookups find no tile. Bytes after the last entry are ignored.
bool TileResourceFile::ParseTileIndexData(const void* bytes, std::size_t size, const char* name) {
    ClearIndex(name ? name : "");

    ByteReader r(bytes, size);
    Header h;
    h.tilesAcross = r.U16();
    h.tilesDown = r.U16();
    r.Skip(4);
    h.pixelFormat = r.U16();
    r.Skip(2);
    if (!r.Ok()) return RefuseIndex("ParseTileIndexData", "Header cut short, %zu bytes", size);
    if (!IsTilePixelFormat(h.pixelFormat))
        return RefuseIndex("ParseTileIndexData", "Pixel format %u is not a 16-bit tile format", h.pixelFormat);
    const std::size_t count = static_cast<std::size_t>(h.tilesAcross) * h.tilesDown;
    // Dividing the bytes left avoids multiplying a count taken from the file, which could overflow
    // a 32-bit size_t. For example, 4x3 tiles are 12 entries and need 96 bytes after the header;
    // with 95 left, 95 / 8 is 11 and the index is refused.
    if (count > r.Remaining() / kEntrySize)
        return RefuseIndex("ParseTileIndexData", "%ux%u tiles need %zu entry bytes, %zu present", h.tilesAcross,
                           h.tilesDown, count * kEntrySize, r.Remaining());
    m_entries.resize(count);
    for (Entry& e : m_entries) {
        e.offset = r.U32();
        e.compressedSize = r.U32();
    }
    m_header = h;
    return true;
}

const TileResourceFile::Entry* TileResourceFile::FindTileIndexData(std::uint16_t x, std::uint16_t y) const {
    if (x >= m_header.tilesAcross || y >= m_header.tilesDown) return nullptr;
    // Entries run row by row: with 10 tiles across, tile (3,2) is entry 23. Without the test on x,
    // (10,0) would silently give entry 10, which is tile (0,1).
    return &m_entries[static_cast<std::size_t>(y) * m_header.tilesAcross + x];
}

std::uint32_t TileResourceFile::GetTileKey(std::uint16_t x, std::uint16_t y) const {
    const Entry* e = FindTileIndexData(x, y);
    // 0 is also the valid key of a tile stored at the start of the data, so a caller that must
    // tell them apart has to check the bounds itself.
    return e ? e->offset : 0;
}

void TileResourceFile::ReportTile(std::uint16_t x, std::uint16_t y, TileSource source, const char* format,
                                  va_list args) const {
    char fault[160];
    // The caller's format is expanded here first so that it can be passed on as one string; text
    // past 159 characters is cut.
    if (std::vsnprintf(fault, sizeof fault, format, args) < 0) fault[0] = '\0';
    const std::string& path = source == eIndex ? m_indexName : m_tileName;
    // A tile's place and size come from the index: where they lead the tile data astray,
    // either file may be the damaged one, and the line names both.
    const std::string index = source == eTileDataAsIndexGives ? " (as " + OwnName(m_indexName) + " gives it)" : "";
    RefuseAsset(Where("TileResourceFile::LoadTile", path).c_str(), path.c_str(), "Tile (%u,%u) %s%s", x, y, fault,
                index.c_str());
}

void TileResourceFile::NoteTile(std::uint16_t x, std::uint16_t y, TileSource source, const char* format, ...) const {
    va_list args;
    va_start(args, format);
    ReportTile(x, y, source, format, args);
    va_end(args);
}

bool TileResourceFile::FailTile(std::uint16_t x, std::uint16_t y, unsigned char* buffer, std::uint32_t length,
                                TileSource source, const char* format, ...) {
    va_list args;
    va_start(args, format);
    ReportTile(x, y, source, format, args);
    va_end(args);
    // Also wipes what a failed inflate may already have written to the caller's buffer.
    if (buffer && length) std::memset(buffer, 0, length);
    return false;
}

bool TileResourceFile::LoadTile(std::uint16_t x, std::uint16_t y, unsigned char* buffer, std::uint32_t length) {
    // With a null buffer the tile is still checked and inflated into m_inflated, so the answer
    // holds but nothing is copied out.
    if (!buffer) length = 0;
    const Entry* e = FindTileIndexData(x, y);
    if (!e) return FailTile(x, y, buffer, length, eIndex, "outside the index of tiles across %u", m_header.tilesAcross);
    // Tested before the tile data, so an empty tile succeeds even when no data file is loaded.
    if (e->compressedSize == 0) {
        if (length) std::memset(buffer, 0, length);
        return true;
    }
    if (!m_pTileData || !m_pInflater) {
        // Reported once when the file failed to load.
        if (length) std::memset(buffer, 0, length);
        return false;
    }
    if (e->compressedSize > kTileBytes)
        return FailTile(x, y, buffer, length, eIndex, "stored size over 2048 bytes: %u", e->compressedSize);
    // Compares by subtraction because offset plus size could wrap at 32 bits; the first test keeps
    // the subtraction from wrapping. With 1000 bytes loaded, offset 900 and size 200, 200 exceeds
    // the 100 left and the tile is refused.
    if (e->offset > m_tileDataSize || e->compressedSize > m_tileDataSize - e->offset)
        return FailTile(x, y, buffer, length, eTileDataAsIndexGives, "runs past the end of the tile data at offset %u",
                        e->offset);

    // Straight into the caller's buffer when a whole tile fits there.
    unsigned char* out = length >= kTileBytes ? buffer : m_inflated;
    std::size_t inflated = 0;
    // Passing &inflated makes libdeflate accept a stream shorter than 2048 bytes and report its
    // length; a longer one fails for lack of space.
    const libdeflate_result result = libdeflate_zlib_decompress(m_pInflater.get(), m_pTileData.get() + e->offset,
                                                                e->compressedSize, out, kTileBytes, &inflated);
    // An offset or size the index got wrong reads bytes that are no tile's stream (or only
    // part of one): a failed inflate may be either file's damage.
    if (result != LIBDEFLATE_SUCCESS)
        return FailTile(x, y, buffer, length, eTileDataAsIndexGives, "failed to inflate, libdeflate result %d",
                        static_cast<int>(result));
    // Only a shorter result gets here, so the subtraction below cannot wrap. The missing tail
    // becomes zeros and the tile still counts as loaded.
    if (inflated != kTileBytes) {
        // A whole stream, checksum and all, of the wrong length: the tile data was written so.
        NoteTile(x, y, eTileData, "inflated to %zu of 2048 bytes", inflated);
        std::memset(out + inflated, 0, kTileBytes - inflated);
    }
    if (out == buffer) {
        if (length > kTileBytes) std::memset(buffer + kTileBytes, 0, length - kTileBytes);
        return true;
    }
    const std::uint32_t copy = length < kTileBytes ? length : kTileBytes;
    // A buffer smaller than a tile gets the tile's first length bytes.
    if (copy) std::memcpy(buffer, m_inflated, copy);
    if (length > copy) std::memset(buffer + copy, 0, length - copy);
    return true;
}

} // namespace mw
