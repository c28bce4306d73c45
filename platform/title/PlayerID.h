#ifndef PLATFORM_TITLE_PLAYERID_H
#define PLATFORM_TITLE_PLAYERID_H

#include <cstdint>

namespace Wyx {

// A player profile's number on the device; -1 and 3 mean that no profile is active.
typedef std::int32_t tPlayerID;

inline bool IsNoPlayer(tPlayerID player) { return player == -1 || player == 3; }

} // namespace Wyx

#endif
