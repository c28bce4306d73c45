#ifndef PLATFORM_TITLE_CMICRODOWNLOADS_H
#define PLATFORM_TITLE_CMICRODOWNLOADS_H

#include <vector>

#include <glibmm/ustring.h>

#include "platform/title/PlayerID.h"

namespace Wyx {

// The content packs a player downloaded for the running title. Built for one query.
class CMicroDownloads {
public:
    CMicroDownloads() {}

    // The pack folders (no trailing slash) of that player; empty when the player is not
    // the current one, when no profile is active, or when there are none.
    std::vector<Glib::ustring> get(tPlayerID player) const;
};

} // namespace Wyx

#endif
