#ifndef TOOLS_SOAK_SOAKFINDINGS_H
#define TOOLS_SOAK_SOAKFINDINGS_H

#include <string>

namespace soak {

// Whether a line of the host's output is something to look at: a sanitizer's report head,
// an exception the title let out, a line of the game's saying that a file of the title or
// of the shared sounds is missing, damaged or refused (the title is written whole: the
// lines ending with the device's asset mark, and those of an asset not found in their
// fixed words), or any line of the save game or its backup file (a damaged record or
// copy, a copy used in its place or written again, a repair, a failed write), whose lines
// all begin with their class, or of the activity log but its trimming when full, or that
// the player's folder cannot keep the play. freshData: the run started with no save file, where the
// game's saying that it starts a new game is expected.
bool IsFinding(const std::string& line, bool freshData);

} // namespace soak

#endif
