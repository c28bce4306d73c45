#ifndef MW_LEVELLOADER_H
#define MW_LEVELLOADER_H

#include <cstdint>
#include <sstream>
#include <string>

namespace mw {

// Reads a ".fun" level file: plain text, a run of chunks, each a chunk id (the name hash
// of the chunk kind, unsigned decimal) followed by the chunk's fields. The whole file is
// read into a text stream and every id is handed, with the stream, to the owner's
// callback, which reads the chunk's fields from it. Loading stops after the last chunk,
// at a token that is not an id, or at the first chunk a reader refused or could not
// finish (with a debug line naming the file, the chunk and the fault); what was built
// before stays.
class LevelLoader {
public:
    typedef void (*Callback)(void* user, LevelLoader* loader, std::uint32_t chunkId, std::istringstream& stream);

    // The ids of the eight chunk kinds.
    static constexpr std::uint32_t kArena = 0x0CD7784Cu;
    static constexpr std::uint32_t kGlobal = 0xB55E2BB6u;
    static constexpr std::uint32_t kAutomaticArena = 0xC78206B3u;
    static constexpr std::uint32_t kPath = 0x7C8A99D2u;
    static constexpr std::uint32_t kWall = 0x7C8E6F75u;
    static constexpr std::uint32_t kLadder = 0xC03AEA31u;
    static constexpr std::uint32_t kPassThrough = 0xD2DF05DDu;
    static constexpr std::uint32_t kStringTable = 0xCD9D4FA4u;

    LevelLoader(void* user, Callback callback);
    ~LevelLoader();
    LevelLoader(const LevelLoader&) = delete;
    LevelLoader& operator=(const LevelLoader&) = delete;

    // False only when the file cannot be read (nothing is delivered then).
    bool Load(const std::string& path);
    bool BufferStream(const std::string& path);
    // The chunk loop.
    void CreateElements();
    void LoadElement(std::uint32_t chunkId);

    // The chunk kind's name, or null for an id that names none.
    static const char* GetChunkName(std::uint32_t chunkId);
    const std::string& GetPath() const { return m_Path; }
    // Chunks delivered by the last Load, and whether it stopped at a fault.
    std::uint32_t GetChunkCount() const { return m_ChunkCount; }
    bool StoppedAtFault() const { return m_bFault; }

private:
    void ReportFault(std::uint32_t chunkId, const char* fault);

    std::istringstream* m_pStream;
    void* m_pUser;
    Callback m_Callback;
    std::string m_Path;
    std::uint32_t m_ChunkCount;
    bool m_bFault;
};

} // namespace mw

#endif
