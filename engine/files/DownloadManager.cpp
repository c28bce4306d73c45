/*
 * Builds the table of content packs and makes their files findable. Creating the instance runs
 * FindDownloads, which asks DownloadManager_pf for the player's folders and turns each usable one
 * into a record with a map entry, then RegisterPaths, which appends the packs' folders to the
 * lists of PathRegistry. The registry therefore has to be created first. Lookups by key go through
 * the map, whose values point into the record vector.
 */
#include "engine/files/DownloadManager.h"

#include <cstring>
#include <vector>

#include "engine/core/AutomationPrintf.h"
#include "engine/files/DownloadManager_pf.h"
#include "engine/files/PathRegistry.h"

namespace mw {

DownloadManager* DownloadManager::sm_pInstance = nullptr;

namespace {

// The key is characters 16 to 21 of the package id, so an id needs at least 22 characters.
// "ABCDEFGHIJKLMNOPQRSTUVWXYZ" would give "QRSTUV".
const std::size_t kKeyStart = 16;
const std::size_t kKeyLength = 6;

} // namespace

DownloadManager* DownloadManager::Create() {
    if (!sm_pInstance) sm_pInstance = new DownloadManager();
    return sm_pInstance;
}

void DownloadManager::Destroy() {
    delete sm_pInstance;
    sm_pInstance = nullptr;
}

DownloadManager::DownloadManager() {
    FindDownloads();
    RegisterPaths();
}

DownloadManager::~DownloadManager() { FreeRecords(); }

// The map goes first because its values point into the records. Swapping with an empty vector
// gives the memory back, which clear() need not do.
void DownloadManager::FreeRecords() {
    m_DownloadMap.clear();
    std::vector<DownloadData>().swap(m_DownloadData);
    m_NumDownloads = 0;
}

void DownloadManager::FindDownloads() {
    FreeRecords();
    std::vector<std::string> folders = DownloadManager_pf::GetDownloadFolders();
    if (folders.empty()) return;
    m_DownloadData.reserve(folders.size());
    for (const std::string& folder : folders) {
        // A pack skipped is said (a pack half downloaded, a description cut short): the
        // activities it brings are missing from the menus.
        const std::string description = folder + "/meta.inf";
        if (!DownloadManager_pf::FileExists(description)) {
            // A folder that cannot be entered is one the player has no rights to, not no folder.
            const std::string fault = DownloadManager_pf::FolderFault(folder);
            if (!fault.empty())
                RefuseAsset("DownloadManager::FindDownloads", folder.c_str(), "Pack skipped: %s", fault.c_str());
            else
                RefuseAsset("DownloadManager::FindDownloads", description.c_str(), "Pack skipped: no package description");
            continue;
        }
        std::string packageId, shortName;
        DownloadManager_pf::ReadPackageDescription(folder, packageId, shortName);
        // An empty id: the description's own reader said what is wrong with it.
        if (packageId.empty()) continue;
        // Tested before substr, which would cut the key short (an id of 20 characters gives only
        // 4) or throw when the id ends before index 16.
        if (packageId.size() < kKeyStart + kKeyLength) {
            RefuseAsset("DownloadManager::FindDownloads", description.c_str(),
                        "Pack skipped: package id \"%s\" holds no key (%zu characters, fewer than %zu)",
                        packageId.c_str(), packageId.size(), kKeyStart + kKeyLength);
            continue;
        }

        m_DownloadData.emplace_back();
        DownloadData& record = m_DownloadData.back();
        record.key = packageId.substr(kKeyStart, kKeyLength);
        // At most 31 characters are copied, which leaves room for the terminating zero: a name of
        // 40 characters keeps its first 31.
        std::size_t n = shortName.size() < sizeof record.shortName - 1 ? shortName.size() : sizeof record.shortName - 1;
        std::memcpy(record.shortName, shortName.data(), n);
        record.shortName[n] = '\0';
        record.folder = folder;
        // A later pack with the same key takes the key over.
        m_DownloadMap[record.key] = &record;
        // Counts records, not keys: two packs with the same key make this 2 while GetDownloadCount
        // gives 1.
        ++m_NumDownloads;
    }
}

void DownloadManager::RegisterPaths() {
    PathRegistry* registry = PathRegistry::sm_pInstance;
    if (!registry) {
        if (!m_DownloadMap.empty()) AutomationPrintf("DownloadManager::RegisterPaths: No path registry; packs not searched");
        return;
    }
    // The map is walked in key order and FindFile searches from the end of a list, so when two
    // packs bring the same file, the one with the greater key wins.
    for (const auto& entry : m_DownloadMap) {
        std::string files = entry.second->folder + "/Files";
        // A pack without this folder adds no search path but still counts as downloaded.
        if (!DownloadManager_pf::FileExists(files)) continue;
        registry->m_WorldPaths.push_back(files);
        registry->m_ModelPaths.push_back(files);
        registry->m_AnimDataPaths.push_back(files);
        registry->m_VideoPaths.push_back(files);
        registry->m_AudioPaths.push_back(files);
        registry->m_TexturePaths.push_back(files);
        registry->m_ScriptPaths.push_back(files);
        registry->m_FontPaths.push_back(files);
        registry->m_LevelPaths.push_back(files);
        registry->m_DataPaths.push_back(files);
    }
}

bool DownloadManager::IsDownloaded(const std::string& key) const { return m_DownloadMap.count(key) != 0; }

// The pointer belongs to the record and is good until FindDownloads runs again or the manager is
// destroyed.
const char* DownloadManager::GetPath(const std::string& key) const {
    std::map<std::string, DownloadData*>::const_iterator it = m_DownloadMap.find(key);
    return it == m_DownloadMap.end() ? nullptr : it->second->folder.c_str();
}

} // namespace mw

