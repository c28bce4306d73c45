#include "engine/level/LevelLoader.h"

#include <cctype>

#include "engine/core/AutomationPrintf.h"
#include "engine/files/Loader.h"
#include "engine/level/LevelStream.h"

namespace mw {

LevelLoader::LevelLoader(void* user, Callback callback)
    : m_pStream(nullptr), m_pUser(user), m_Callback(callback), m_ChunkCount(0), m_bFault(false) {}

LevelLoader::~LevelLoader() { delete m_pStream; }

bool LevelLoader::Load(const std::string& path) {
    m_ChunkCount = 0;
    m_bFault = false;
    if (!BufferStream(path)) return false;
    CreateElements();
    delete m_pStream;
    m_pStream = nullptr;
    return true;
}

bool LevelLoader::BufferStream(const std::string& path) {
    m_Path = path;
    if (path.empty()) {
        AutomationPrintf("LevelLoader::Load: no level file\n");
        return false;
    }
    std::uint32_t size = 0;
    unsigned char* bytes = Loader::LoadFile(path, &size);
    if (!bytes) {
        RefuseAsset("LevelLoader::Load", "", "cannot read %s", path.c_str());
        return false;
    }
    // Sized by the byte count, not a terminator: the buffer need not end in one, and a
    // stray zero byte must not cut the level short. The copy lets the buffer go at once.
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    Loader::UnloadFile(bytes);
    delete m_pStream;
    m_pStream = new std::istringstream(text);
    LevelStream::SetFileName(*m_pStream, m_Path.c_str());
    return true;
}

void LevelLoader::CreateElements() {
    if (!m_pStream) return;
    std::istringstream& in = *m_pStream;
    for (;;) {
        // Unsigned: most chunk ids (that of "Global" among them) lie above the
        // signed range and would fail a signed read.
        std::uint32_t id = 0;
        in >> id;
        if (in.fail()) {
            // Only whitespace left is the normal end; anything else is not an id.
            if (!in.eof()) {
                in.clear();
                ReportFault(0, "not a chunk id");
            } else if (m_ChunkCount == 0) {
                // Loading an empty level is not a fault here, but every scene needs a chunk
                // or two from it: say which file let it down.
                RefuseAsset(("LevelLoader::Load: " + m_Path).c_str(), "", "the file holds no chunk");
            }
            return;
        }
        // An id that ends the text without a separator is not delivered: a file cut
        // inside an id would otherwise deliver a shorter, wrong one.
        if (in.eof()) {
            RefuseAsset(("LevelLoader::Load: " + m_Path).c_str(), "",
                        "the text ends inside chunk id %u after chunk %u; not delivered", static_cast<unsigned>(id),
                        static_cast<unsigned>(m_ChunkCount));
            return;
        }
        LoadElement(id);
        // A reader that met a short or malformed body leaves the stream failed. Going on
        // would read the rest of that body as chunk ids, so loading stops here and the
        // chunks built so far stay.
        if (in.fail()) {
            const char* fault = LevelStream::GetFault(in);
            ReportFault(id, fault ? fault : "chunk ends early or holds a value that is not a number");
            return;
        }
    }
}

void LevelLoader::LoadElement(std::uint32_t chunkId) {
    // Counted before the reader runs, so a fault report names the chunk that failed.
    ++m_ChunkCount;
    if (m_Callback && m_pStream) m_Callback(m_pUser, this, chunkId, *m_pStream);
}

const char* LevelLoader::GetChunkName(std::uint32_t chunkId) {
    switch (chunkId) {
    case kArena: return "Arena";
    case kGlobal: return "Global";
    case kAutomaticArena: return "AutomaticArena";
    case kPath: return "Path";
    case kWall: return "Wall";
    case kLadder: return "Ladder";
    case kPassThrough: return "PassThrough";
    case kStringTable: return "StringTable";
    default: return nullptr;
    }
}

void LevelLoader::ReportFault(std::uint32_t chunkId, const char* fault) {
    m_bFault = true;
    const char* name = GetChunkName(chunkId);
    if (chunkId == 0 && !name) {
        RefuseAsset(("LevelLoader::Load: " + m_Path).c_str(), "", "stopped after chunk %u: %s",
                    static_cast<unsigned>(m_ChunkCount), fault);
    } else {
        RefuseAsset(("LevelLoader::Load: " + m_Path).c_str(), "", "stopped at chunk %u (%s %u): %s",
                    static_cast<unsigned>(m_ChunkCount), name ? name : "id", static_cast<unsigned>(chunkId), fault);
    }
}

} // namespace mw
