#include "engine/files/DownloadManager_pf.h"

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

void DownloadManager_pf::ReadPackageDescription(const std::string& folder, std::string& packageId,
                                                std::string& shortName) {
    Wyx::CMetaInfo info(folder);
    packageId = info.GetPackageId().raw();
    shortName = info.GetShortName().raw();
}

} // namespace mw
