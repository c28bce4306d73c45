/*
 * Answers the download manager's questions through the platform classes, turning Glib strings into
 * std::string on the way. FolderFault is for a pack whose description was not found, and words the
 * reason from the point where the path walk stopped.
 */
#include "engine/files/DownloadManager_pf.h"

#include <cstring>

#include "platform/files/PathWalk.h"
#include "platform/system/BaseUtils.h"
#include "platform/title/CMetaInfo.h"
#include "platform/title/CMicroDownloads.h"
#include "platform/title/CSystem.h"

namespace mw {

std::vector<std::string> DownloadManager_pf::GetDownloadFolders() {
    Wyx::tPlayerID player = Wyx::CSystem().GetCurrentPlayerID();
    std::vector<Glib::ustring> folders = Wyx::CMicroDownloads().get(player);
    std::vector<std::string> result;
    result.reserve(folders.size());
    for (const Glib::ustring& folder : folders) result.push_back(folder.raw());
    return result;
}

bool DownloadManager_pf::FileExists(const std::string& path) { return BaseUtils::Instance()->FileExists(path); }

std::string DownloadManager_pf::FolderFault(const std::string& folder) {
    // Trailing slashes go so that the comparison with stop.at can recognise the folder itself:
    // "/packs/a/" is walked as "/packs/a". A lone "/" is kept.
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const platform::PathStop stop = platform::WalkFolders(path);
    const bool itself = stop.at == path;
    switch (stop.kind) {
    case platform::PathStop::Folder:
        return "";
    case platform::PathStop::Missing:
        return "no such folder";
    case platform::PathStop::NotFolder:
        return itself ? "not a folder" : stop.at + " is not a folder";
    case platform::PathStop::Shut:
        // Only this case reaches the code below, where the error number of the walk is put into
        // words.
        break;
    }
    const std::string cause = std::string(" (") + std::strerror(stop.err) + ")";
    return (itself ? std::string("cannot enter the folder") : stop.at + " cannot be entered") + cause;
}

void DownloadManager_pf::ReadPackageDescription(const std::string& folder, std::string& packageId,
                                                std::string& shortName) {
    Wyx::CMetaInfo info(folder);
    packageId = info.GetPackageId().raw();
    shortName = info.GetShortName().raw();
}

} // namespace mw
