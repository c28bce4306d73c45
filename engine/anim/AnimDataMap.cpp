/*
 * Finds, creates and finally deletes animation data under the 32-bit hash of its name; the names
 * themselves are not stored or compared.
 */
#include "engine/anim/AnimDataMap.h"

#include "engine/core/HashString.h"
#include "engine/anim/TileAnimData.h"

namespace mw {

AnimDataMap::AnimDataMap() {}

AnimDataMap::~AnimDataMap() {
    for (std::map<std::uint32_t, TileAnimData*>::value_type& entry : m_Map) delete entry.second;
    m_Map.clear();
}

TileAnimData* AnimDataMap::GetAnimData(const std::string& name) {
    const std::uint32_t key = HashString(name.c_str());
    std::map<std::uint32_t, TileAnimData*>::iterator it = m_Map.find(key);
    if (it != m_Map.end()) return it->second;
    TileAnimData* data = new TileAnimData(name.c_str(), false, false);
    m_Map[key] = data;
    return data;
}

bool AnimDataMap::SetAnimData(const std::string& name, TileAnimData* data) {
    // insert leaves an entry already under the key alone and reports that as false in second.
    return m_Map.insert(std::make_pair(HashString(name.c_str()), data)).second;
}

} // namespace mw
