#ifndef PLATFORM_TITLE_CSYSTEM_H
#define PLATFORM_TITLE_CSYSTEM_H

#include <glibmm/ustring.h>

#include "platform/title/PlayerID.h"

namespace Wyx {

// The title manager's view of the device: who is playing, in which locale, and whether
// debug features may be shown. Built on the stack for one query; answers come from the
// device profile.
class CSystem {
public:
    CSystem() {}

    tPlayerID GetCurrentPlayerID() const;
    bool AreCheatsEnabled() const;
    Glib::ustring GetLocale() const;
};

} // namespace Wyx

#endif
