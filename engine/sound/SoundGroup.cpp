#include "engine/sound/SoundGroup.h"

#include "engine/core/AutomationPrintf.h"
#include "engine/files/FileSystem.h"
#include "engine/files/PathRegistry.h"
#include "engine/sound/MemorySound.h"

namespace mw {

SoundGroup::GroupMap SoundGroup::sm_groups;

std::string AppendSuffix(std::string name) {
    return name + ".wav";
}

SoundGroup::SoundGroup(std::uint32_t id, const std::string& resourcePath) : m_Id(id) {
    SetResourcePath(resourcePath);
    sm_groups[id] = this;
}

SoundGroup::~SoundGroup() {
    Unload();
    sm_groups.erase(m_Id);
}

MemorySound* SoundGroup::GetSound(const std::string& name) {
    auto it = m_Sounds.find(name);
    return it == m_Sounds.end() ? nullptr : it->second;
}

MemorySound* SoundGroup::Load(const std::string& name) {
    const std::string file = AppendSuffix(name);
    std::string path;
    if (PathRegistry* registry = PathRegistry::sm_pInstance) registry->FindFile(registry->m_AudioPaths, file, path);
    // A group holds the sounds its title ships with: one not found plays as silence, so
    // it is named.
    if (!FileSystem::FileExists(path.c_str())) {
        RefuseAsset("SoundGroup::Load", file.c_str(), "not found");
        return nullptr;
    }
    MemorySound* sound = new MemorySound(name + ".wav", true);
    // The group owns its sounds: one loaded under the name before is replaced and goes
    // (it stops, leaving its category, and lets go of its buffer).
    MemorySound*& entry = m_Sounds[name];
    MemorySound* replaced = entry;
    entry = sound;
    delete replaced;
    return sound;
}

void SoundGroup::Unload() {
    // Taken out first: a sound that stops while it goes may lead its listeners back here.
    SoundMap sounds;
    sounds.swap(m_Sounds);
    for (auto& entry : sounds) delete entry.second;
}

bool SoundGroup::Contains(const std::string& name) const {
    return m_Sounds.find(name) != m_Sounds.end();
}

void SoundGroup::SetResourcePath(const std::string& path) {
    m_ResourcePath = path;
}

SoundGroup* SoundGroup::GetGroup(std::uint32_t id) {
    auto it = sm_groups.find(id);
    return it == sm_groups.end() ? nullptr : it->second;
}

MemorySound* SoundGroup::FindSound(const std::string& name) {
    for (auto& entry : sm_groups)
        if (entry.second->Contains(name)) return entry.second->GetSound(name);
    return nullptr;
}

MemorySound* SoundGroup::FindSound(const char* name) {
    return FindSound(std::string(name ? name : ""));
}

} // namespace mw
