#ifndef MW_PATHREGISTRY_H
#define MW_PATHREGISTRY_H

#include <string>
#include <vector>

namespace mw {

// Where the title's files are: the device's folders and one search list of folders per
// kind of asset. FindFile searches a list from its end, so folders appended later
// (downloaded packs) win over the title's own.
class PathRegistry {
public:
    typedef std::vector<std::string> PathList;

    static PathRegistry* sm_pInstance;
    static void Create();
    static void Destroy();

    // The full path of the first copy of name found, searching the list from its last
    // entry to its first. The name is relative to the list's folders; a name that
    // already starts with one of them is taken as given. Absolute names elsewhere and
    // names with a ".." component are refused. found is empty when nothing is found.
    bool FindFile(const PathList& paths, const std::string& name, std::string& found) const;

    std::string GetAppPath() const;
    std::string GetDownloadPath() const;

    std::string m_BasePath;
    std::string m_CartPath;
    std::string m_LocalDataPath;
    std::string m_StreamingAudioExtension;
    std::string m_MemoryAudioExtension;
    PathList m_WorldPaths;
    PathList m_ModelPaths;
    PathList m_AnimDataPaths;
    PathList m_VideoPaths;
    PathList m_AudioPaths;
    PathList m_TexturePaths;
    PathList m_ScriptPaths;
    PathList m_FontPaths;
    PathList m_DataPaths;
    PathList m_LevelPaths;

private:
    PathRegistry();
    PathRegistry(const PathRegistry&) = delete;
    PathRegistry& operator=(const PathRegistry&) = delete;
};

} // namespace mw

#endif
