#ifndef PLATFORM_PLAYERFOLDER_H
#define PLATFORM_PLAYERFOLDER_H

#include <string>

// The one line a parent needs when a play cannot be kept: the player's folder, where the
// save, its copy, the activity log and the profile are kept, cannot be made, entered or
// written, or a save there cannot be written for any other cause (a failing card). Each
// of those writers would otherwise say so at every save in its own words,
// and none would say what it means. So a start says it once, the first time, naming the
// folder and the cause: "PlayerFolder: <what> (<cause>); this play will not be kept
// [<folder>]". The writers say nothing more of a fault it covers.
//
// A fault that passes (a disk that had no room, a right given back) would leave that line
// untrue. So each file whose write failed for it is counted as lacking part of the
// play until its writer has written all of it (the activity log and the profile keep what
// they could not write and write it at their next chance; the save writes itself whole);
// once no file of the folder lacks anything, whichever writer wrote last, the start says
// "PlayerFolder: The game can save in this folder again; this play is kept [<folder>]".
// A folder that could not be made or entered lost what was to be written in it, and a
// writer may lose what it held: then the line stands for the rest of the start.
namespace platform {

// How the line begins: "PlayerFolder: " (the soak counts every such line).
extern const char kPlayerFolderLine[];

// Whether err, from making or replacing a file in a folder, is the folder's fault rather
// than the file's: no right to write there, a read-only file system, no room left.
bool IsFolderFault(int err);

// Says the line for a folder that cannot be made or entered, unless this start said it for
// that folder already; err 0 gives no cause. An empty folder is none at all (the device
// gives no place for player data): the line names none. True: the line is said (now or
// before).
bool SayPlayNotKept(const std::string& folder, const std::string& what, int err);

// For a file of a player's folder that could not be written with err: when err is the
// folder's fault, the line for the file's folder ("The game cannot save in this folder")
// unless said already, the file counted as lacking part of the play, and true; otherwise
// nothing is said and false, for the writer's own line.
bool SayFileNotKept(const std::string& file, int err);

// For a file of a player's folder whose failed write (err) leaves this save of the play
// unkept, whatever the cause (a failing card's I/O error as much as a full disk): the same
// line, said once a start, with its cause, and the file counted as lacking part of the play.
void SaySaveNotKept(const std::string& file, int err);

// For a file of a player's folder just written, which now holds all of the play written to
// it (with the files named after it, "<file>.bak" and the like, which that writer keeps
// beside it): it lacks nothing any more, and when it was the last file of a folder said not
// to be kept, the play there is kept after all: said once, "PlayerFolder: The game can save
// in this folder again; this play is kept [<folder>]", and a later fault there is said again.
void SayPlayKeptAgain(const std::string& file);

// Part of the play that was to be written to file is lost for good (its writer says what):
// the line that the play will not be kept stands for the rest of the start.
void PartOfThePlayLost(const std::string& file);

// Whether file is counted as lacking part of this start's play (a new start forgets).
bool LacksPartOfThePlay(const std::string& file);

// Whether this start said the line for any folder.
bool PlayNotKeptSaid();

// Whether this start asks what for the first time: a fault met at every use of a file (one
// that cannot be read) is said once a start, and what a start needs done once (clearing the
// strays of writes killed before it) is done at the first use. what names the writer, what
// for and the file, as "CPlayerProfile strays [<file>]".
bool FirstThisStart(const std::string& what);

// A new start: the line is said again when a folder fails it again, and FirstThisStart
// is true again for everything.
void ForgetPlayNotKept();

} // namespace platform

#endif
