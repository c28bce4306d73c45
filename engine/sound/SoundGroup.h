#ifndef MW_SOUNDGROUP_H
#define MW_SOUNDGROUP_H

#include <cstdint>
#include <map>
#include <string>

namespace mw {

class MemorySound;

// The name followed by ".wav".
std::string AppendSuffix(std::string name);

// A named set of memory sounds that stay loaded, kept under their bare names and owned
// by the group. Every group registers itself under its id, so a sound can be found by
// name in whichever group holds it (the lowest id first).
class SoundGroup {
public:
    typedef std::map<std::string, MemorySound*> SoundMap;
    typedef std::map<std::uint32_t, SoundGroup*> GroupMap;

    // Replaces any group registered under the same id.
    SoundGroup(std::uint32_t id, const std::string& resourcePath);
    // Unloads, then removes the registration under its id, whoever holds it by then.
    virtual ~SoundGroup();

    virtual MemorySound* GetSound(const std::string& name);
    // Loads name + ".wav" from the Audio search list as a bound memory sound stored under
    // the bare name, deleting the sound stored under it before; null (and no change)
    // when the file is not found.
    virtual MemorySound* Load(const std::string& name);
    virtual void Unload();
    virtual bool Contains(const std::string& name) const;
    virtual void SetResourcePath(const std::string& path);

    static SoundGroup* GetGroup(std::uint32_t id);
    static MemorySound* FindSound(const std::string& name);
    static MemorySound* FindSound(const char* name);

    std::uint32_t GetId() const { return m_Id; }
    const std::string& GetResourcePath() const { return m_ResourcePath; }
    const SoundMap& GetSounds() const { return m_Sounds; }

    static GroupMap sm_groups;

private:
    SoundGroup(const SoundGroup&) = delete;
    SoundGroup& operator=(const SoundGroup&) = delete;

    std::uint32_t m_Id;
    SoundMap m_Sounds;
    std::string m_ResourcePath;
};

} // namespace mw

#endif
