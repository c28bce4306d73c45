/*
 * Fetches the title's folders from CSystemData, one call for each path.
 */
#include "engine/files/PathRegistry_pf.h"

#include "platform/system/CSystemData.h"
#include "platform/title/CSystem.h"

namespace mw {

std::string PathRegistry_pf::GetCurrentTitlePath() { return CSystemData::Instance()->GetCurrentTitlePath().raw(); }

std::string PathRegistry_pf::GetDownloadsPath() { return CSystemData::Instance()->GetDownloadsPath().raw(); }

std::string PathRegistry_pf::GetBasePath() { return CSystemData::Instance()->GetBasePath().raw(); }

std::string PathRegistry_pf::GetCartPath() { return CSystemData::Instance()->GetCartPath().raw(); }

// Unlike its neighbours this one starts the local data for a player and package, so it is more
// than a plain query; the PathRegistry constructor calls it.
std::string PathRegistry_pf::GetLocalDataPath() {
    Wyx::tPlayerID player = Wyx::CSystem().GetCurrentPlayerID();
    Glib::ustring package = CSystemData::Instance()->GetCurrentGamePackageID();
    return CSystemData::Instance()->StartLocalData(player, package).raw();
}

} // namespace mw
