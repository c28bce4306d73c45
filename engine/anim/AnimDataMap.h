#ifndef MW_ANIMDATAMAP_H
#define MW_ANIMDATAMAP_H

#include <cstdint>
#include <map>
#include <string>

namespace mw {

class TileAnimData;

// A scene's cache of tile-animation data by name hash. Each data is loaded once and kept
// until the map goes, which deletes them all; every player of them must be gone by then.
class AnimDataMap {
public:
    AnimDataMap();
    virtual ~AnimDataMap();
    AnimDataMap(const AnimDataMap&) = delete;
    AnimDataMap& operator=(const AnimDataMap&) = delete;

    // The cached data of that name, loaded on the first request.
    TileAnimData* GetAnimData(const std::string& name);
    // Caches a data built by the caller, which the map then owns. When the name is already
    // cached nothing changes, the data stays the caller's and the answer is false.
    bool SetAnimData(const std::string& name, TileAnimData* data);

    std::size_t GetCount() const { return m_Map.size(); }

private:
    std::map<std::uint32_t, TileAnimData*> m_Map;
};

} // namespace mw

#endif
