#ifndef MW_DOWNLOADMANAGER_H
#define MW_DOWNLOADMANAGER_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/files/DownloadData.h"

namespace mw {

// The current player's downloaded content packs, found once when the title starts. Each
// pack with a package description gets a six-character key; its "/Files" folder is
// appended to every asset search list, so its files replace the title's own.
class DownloadManager {
public:
    static DownloadManager* sm_pInstance;
    // Needs the path registry to exist for the packs' folders to be searched.
    static DownloadManager* Create();
    static void Destroy();
    static DownloadManager* Get() { return sm_pInstance; }

    virtual ~DownloadManager();

    bool IsDownloaded(const std::string& key) const;
    // The pack's folder, or null when no pack has that key.
    const char* GetPath(const std::string& key) const;
    // Packs reachable by key.
    std::uint32_t GetDownloadCount() const { return static_cast<std::uint32_t>(m_DownloadMap.size()); }

    void FindDownloads();
    void RegisterPaths();

    std::map<std::string, DownloadData*> m_DownloadMap;
    // The records; the map points into it (reserved for every folder up front, so the
    // records never move).
    std::vector<DownloadData> m_DownloadData;
    std::uint32_t m_NumDownloads = 0;

private:
    DownloadManager();
    DownloadManager(const DownloadManager&) = delete;
    DownloadManager& operator=(const DownloadManager&) = delete;
    void FreeRecords();
};

} // namespace mw

#endif
