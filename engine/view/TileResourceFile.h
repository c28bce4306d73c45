#ifndef MW_TILERESOURCEFILE_H
#define MW_TILERESOURCEFILE_H

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct libdeflate_decompressor;

namespace mw {

// The files of a tiled background: the tile index (".til") and the tile data
// ("-tiled.tex"), both loaded whole when opened, so a tile is inflated straight from
// memory. Each tile is a zlib stream that inflates to 2048 bytes (32 x 32 pixels of 16
// bits). The index is checked against the bytes present when it loads; every stored tile
// is checked against the tile data before it is inflated.
class TileResourceFile {
public:
    struct Header {
        std::uint16_t tilesAcross;
        std::uint16_t tilesDown;
        std::uint16_t pixelFormat; // mw::PixelFormat of every tile: 2 = 5-5-5-1, 0 or 1 = 4-4-4-4
    };
    struct Entry {
        std::uint32_t offset;         // of the tile in the tile data; doubles as the tile's key
        std::uint32_t compressedSize; // 0: a tile of zero bytes, nothing stored
    };

    static const std::size_t kHeaderSize = 12;
    static const std::size_t kEntrySize = 8;
    static const std::uint32_t kTileBytes = 2048;

    TileResourceFile();
    virtual ~TileResourceFile();
    TileResourceFile(const TileResourceFile&) = delete;
    TileResourceFile& operator=(const TileResourceFile&) = delete;

    // Finds name + ".til" and name + "-tiled.tex" in the Levels search list and opens them.
    void Initialize(const char* name);
    // Opens an index and a tile data file by path (what Initialize does once they are found).
    void Open(const std::string& indexPath, const std::string& tilePath);

    // Loads and decodes a ".til" file whole, replacing the index held. False (and an empty
    // index) when it is missing or malformed.
    bool LoadTileIndexData(const std::string& path);
    // Decodes a ".til" image; on a fault prints a line naming the file and leaves the
    // index empty.
    bool ParseTileIndexData(const void* bytes, std::size_t size, const char* name);

    // The entry of tile (x, y), or null outside the index.
    const Entry* FindTileIndexData(std::uint16_t x, std::uint16_t y) const;
    // The tile's key (its data offset); 0 outside the index.
    std::uint32_t GetTileKey(std::uint16_t x, std::uint16_t y) const;

    // Inflates tile (x, y) into length bytes of buffer. A tile stored with size 0 gives
    // zeros. Any fault (a tile outside the index, no tile data, a stored size over 2048
    // bytes or past the data's end, a failed inflate) prints a line and gives zeros; the
    // answer is false then.
    bool LoadTile(std::uint16_t x, std::uint16_t y, unsigned char* buffer, std::uint32_t length);

    bool IsInitialized() const { return m_bInitialized; }
    bool HasTileData() const { return m_pTileData != nullptr; }
    std::uint32_t GetTileDataSize() const { return m_tileDataSize; }
    const Header& GetHeader() const { return m_header; }
    std::uint32_t GetTilesAcross() const { return m_header.tilesAcross; }
    std::uint32_t GetTilesDown() const { return m_header.tilesDown; }
    std::uint16_t GetPixelFormat() const { return m_header.pixelFormat; }

    // Pixel formats that upload 16 bits per pixel into an RGBA texture; the others would
    // make GL read past a 2048-byte tile.
    static bool IsTilePixelFormat(std::uint32_t pixelFormat);

private:
    void CloseTileData();
    void ClearIndex(const std::string& name);
    // The index reader's one refusal: prints the asset line (mw::RefuseAsset)
    // "TileResourceFile::<step>: <index name>: <fault> [<index path>]", leaves the index
    // empty and answers false.
    bool RefuseIndex(const char* step, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // Which file a tile's line blames: the index, the tile data, or the tile data read
    // where the index's offset and size led (either file may be the damaged one).
    enum TileSource { eIndex, eTileData, eTileDataAsIndexGives };
    // The tile reader's one line: "TileResourceFile::LoadTile: <file name>: Tile (x,y)
    // <fault>[ (as <index name> gives it)] [<file path>]".
    void ReportTile(std::uint16_t x, std::uint16_t y, TileSource source, const char* format, va_list args) const
        __attribute__((format(printf, 5, 0)));
    void NoteTile(std::uint16_t x, std::uint16_t y, TileSource source, const char* format, ...) const
        __attribute__((format(printf, 5, 6)));
    // The tile reader's refusal: the line, zeros in the buffer, false.
    bool FailTile(std::uint16_t x, std::uint16_t y, unsigned char* buffer, std::uint32_t length, TileSource source,
                  const char* format, ...) __attribute__((format(printf, 7, 8)));

    struct FreeTileData {
        void operator()(unsigned char* data) const;
    };
    struct FreeInflater {
        void operator()(libdeflate_decompressor* inflater) const;
    };

    bool m_bInitialized = false;
    std::unique_ptr<unsigned char[], FreeTileData> m_pTileData; // the whole "-tiled.tex"
    std::uint32_t m_tileDataSize = 0;
    std::unique_ptr<libdeflate_decompressor, FreeInflater> m_pInflater;
    Header m_header = {};
    std::vector<Entry> m_entries;
    std::string m_indexName;
    std::string m_tileName;
    unsigned char m_inflated[kTileBytes] = {};
};

} // namespace mw

#endif
