#ifndef TOOLS_SOAK_SOAKFINDINGS_H
#define TOOLS_SOAK_SOAKFINDINGS_H

#include <string>

namespace soak {

// Whether a line of the host's output is something to look at: a sanitizer's report head,
// an exception the title let out, a line of the game's saying it cannot find an asset
// (the title is written whole), or any line of the save game or its backup file (a
// damaged record or copy, a copy used in its place or written again, a repair, a failed
// write), whose lines all begin with their class. freshData: the run started with no save
// file, where the game's saying that it starts a new game is expected.
bool IsFinding(const std::string& line, bool freshData);

} // namespace soak

#endif
