/*
 * Lists the current player's content packs from the device profile, as folder paths without
 * trailing slashes.
 */
#include "platform/title/CMicroDownloads.h"

#include "platform/DeviceProfile.h"

namespace Wyx {

std::vector<Glib::ustring> CMicroDownloads::get(tPlayerID player) const {
    std::vector<Glib::ustring> folders;
    const platform::DeviceProfile& profile = platform::Profile();
    // The profile only knows the current player's packs.
    if (IsNoPlayer(player) || player != profile.playerId) return folders;
    // Each entry is a copy because trimming edits it: "/packs/a//" becomes "/packs/a", while "/"
    // stays.
    for (std::string folder : profile.contentPacks) {
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        if (!folder.empty()) folders.push_back(Glib::ustring(folder));
    }
    return folders;
}

} // namespace Wyx
