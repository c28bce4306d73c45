#ifndef MW_DOWNLOADMANAGER_PF_H
#define MW_DOWNLOADMANAGER_PF_H

#include <string>
#include <vector>

namespace mw {

// The device half of the download manager: the title manager's list of the current
// player's pack folders, their package descriptions and the file-existence test.
class DownloadManager_pf {
public:
    static std::vector<std::string> GetDownloadFolders();
    static bool FileExists(const std::string& path);
    // Why folder holds no pack, as the system walks the path to it: "no such folder", "not
    // a folder", "cannot enter the folder (<cause>)", or of a folder above it "<part> is not
    // a folder", "<part> cannot be entered (<cause>)"; empty for a folder that may be entered.
    static std::string FolderFault(const std::string& folder);
    // The package id and short name of the description in folder + "/meta.inf"; both
    // empty when the description is missing or invalid.
    static void ReadPackageDescription(const std::string& folder, std::string& packageId, std::string& shortName);
};

} // namespace mw

#endif
