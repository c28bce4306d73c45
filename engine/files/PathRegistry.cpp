/*
 * Holds the search folders of each asset kind and resolves names against them. The constructor
 * fills the lists with the title's own folders; other code, such as DownloadManager, appends to
 * them afterwards. FindFile takes the list to search from its caller, so one routine serves every
 * kind of asset.
 */
#include "engine/files/PathRegistry.h"

#include "engine/core/AutomationPrintf.h"
#include "engine/files/FileSystem.h"
#include "engine/files/PathRegistry_pf.h"

namespace mw {

PathRegistry* PathRegistry::sm_pInstance = nullptr;

namespace {

// Compares whole components between slashes: "a/../b" is caught, "a..b/c" is not. The loop also
// visits the part after the last slash, so "a/.." is caught too.
bool HasDotDotComponent(const std::string& name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

// The slash after the prefix matters: "/app/Audio2/x" is not under "/app/Audio". The length test
// comes first so that the index stays inside the name, and the bare folder itself does not match.
bool StartsWithFolder(const std::string& name, const std::string& folder) {
    return !folder.empty() && name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0 &&
           name[folder.size()] == '/';
}

} // namespace

void PathRegistry::Create() {
    if (!sm_pInstance) sm_pInstance = new PathRegistry();
}

void PathRegistry::Destroy() {
    delete sm_pInstance;
    sm_pInstance = nullptr;
}

PathRegistry::PathRegistry() {
    m_LocalDataPath = PathRegistry_pf::GetLocalDataPath();
    m_BasePath = PathRegistry_pf::GetBasePath();
    m_CartPath = PathRegistry_pf::GetCartPath();
    m_StreamingAudioExtension = ".ogg";
    m_MemoryAudioExtension = ".wav";

    std::string app = GetAppPath();
    m_WorldPaths.push_back(app + "/Worlds");
    m_ModelPaths.push_back(app + "/Models");
    m_AnimDataPaths.push_back(app + "/AnimData");
    m_VideoPaths.push_back(app + "/Video");
    // Because lists are searched from the end, "/Audio/Memory" is tried first and "/Audio" itself
    // last.
    m_AudioPaths.push_back(app + "/Audio");
    m_AudioPaths.push_back(app + "/Audio/Music");
    m_AudioPaths.push_back(app + "/Audio/SFX");
    m_AudioPaths.push_back(app + "/Audio/Dialogue");
    m_AudioPaths.push_back(app + "/Audio/Memory");
    m_TexturePaths.push_back(app + "/Textures");
    m_ScriptPaths.push_back(app + "/Scripts");
    m_FontPaths.push_back(app + "/Fonts");
    m_LevelPaths.push_back(app + "/Levels");
    m_DataPaths.push_back(app + "/Data");
}

bool PathRegistry::FindFile(const PathList& paths, const std::string& name, std::string& found) const {
    found.clear();
    // Names come from level files and downloaded packs: none may climb out of the
    // search folders.
    if (HasDotDotComponent(name)) {
        AutomationPrintf("PathRegistry::FindFile: Refused name with '..' [%s]", name.c_str());
        return false;
    }
    // The ".." test has to come before this one, since "/app/Data/../x" would pass a plain prefix
    // comparison.
    bool underSearchFolder = false;
    for (const std::string& folder : paths) {
        if (StartsWithFolder(name, folder)) {
            underSearchFolder = true;
            break;
        }
    }
    if (underSearchFolder) {
        // A path found earlier, handed back in.
        if (FileSystem::FileExists(name.c_str())) {
            found = name;
            return true;
        }
        return false;
    }
    // Comes after the folder test, so that full paths returned by an earlier search are still
    // accepted.
    if (!name.empty() && name[0] == '/') {
        AutomationPrintf("PathRegistry::FindFile: Refused absolute name [%s]", name.c_str());
        return false;
    }
    // With the list {"/app/Data", "/pack/Files"} and the name "x.bin", "/pack/Files/x.bin" is
    // tried first and "/app/Data/x.bin" only if that is missing.
    for (PathList::const_reverse_iterator it = paths.rbegin(); it != paths.rend(); ++it) {
        std::string candidate = *it + "/" + name;
        if (FileSystem::FileExists(candidate.c_str())) {
            found = candidate;
            return true;
        }
    }
    return false;
}

std::string PathRegistry::GetAppPath() const { return PathRegistry_pf::GetCurrentTitlePath(); }

std::string PathRegistry::GetDownloadPath() const { return PathRegistry_pf::GetDownloadsPath(); }

} // namespace mw
