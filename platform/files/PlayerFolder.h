#ifndef PLATFORM_PLAYERFOLDER_H
#define PLATFORM_PLAYERFOLDER_H

#include <string>

// The one line a parent needs when a play cannot be kept: the player's folder, where the
// save, its copy, the activity log and the profile are kept, cannot be made, entered or
// written. Each of those writers would otherwise say so at every save in its own words,
// and none would say what it means. So a start says it once, the first time, naming the
// folder and the cause: "PlayerFolder: <what> (<cause>); this play will not be kept
// [<folder>]". The writers say nothing more of a fault it covers. A fault that passes (a
// disk that had no room) would leave that line untrue: the save that is written after it
// says so.
namespace platform {

// How the line begins: "PlayerFolder: " (the soak counts every such line).
extern const char kPlayerFolderLine[];

// Whether err, from making or replacing a file in a folder, is the folder's fault rather
// than the file's: no right to write there, a read-only file system, no room left.
bool IsFolderFault(int err);

// Says the line for folder, unless this start said it for that folder already; err 0 gives
// no cause. True: the line is said (now or before).
bool SayPlayNotKept(const std::string& folder, const std::string& what, int err);

// For a file of a player's folder that could not be written with err: when err is the
// folder's fault, the line for the file's folder ("The game cannot save in this folder"),
// and true; otherwise nothing is said and false, for the writer's own line.
bool SayFileNotKept(const std::string& file, int err);

// For a file of a player's folder just written, which keeps the play after all: when this
// start said that the play in that folder would not be kept (a write failed, and the room
// or the right came back), says so once, "PlayerFolder: The game can save in this folder
// again; this play is kept [<folder>]", and a later fault there is said again.
void SayPlayKeptAgain(const std::string& file);

// Whether this start said the line for any folder.
bool PlayNotKeptSaid();

// A new start: the line is said again when a folder fails it again.
void ForgetPlayNotKept();

} // namespace platform

#endif
