#ifndef TOOLS_SOAK_SOAKWORKFOLDER_H
#define TOOLS_SOAK_SOAKWORKFOLDER_H

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace soak {

// The soak's work folder: the one given (empty: a new one under /tmp), where it is, the
// folders made for one given (deepest first), and its lock, held open until the soak ends.
struct WorkFolder {
    std::string given;
    std::string path;
    std::vector<std::string> made;
    int lock = -1;
};

// A path the command line names, with its option: {"--host", path}.
using NamedPath = std::pair<const char*, const std::string*>;

// Takes the work folder: the one given, made when missing, or a new one; held against a
// second soak before anything in it is looked at; and, for one given, what an earlier soak
// left there into earlier (its placeholder title only when writesTitle, the title to be
// written again), judged whole before anything goes. False, said on the standard error,
// when the folder cannot be had, holds anything else or a named path inside an entry that
// would be removed, or cannot be cleared or written by this user.
bool TakeWorkFolder(WorkFolder& folder, bool writesTitle, const std::vector<NamedPath>& named,
                    std::vector<std::filesystem::path>& earlier);

// Removes what the earlier soak left and says so; false, said on the standard error, at
// the first entry that cannot be removed.
bool RemoveEarlierSoak(const std::string& work, const std::vector<std::filesystem::path>& remove);

// Makes the progress pipe the hosts write their frames into, at fifo in the work folder;
// false, said on the standard error, when it cannot be made.
bool MakeProgressPipe(const std::string& work, std::string& fifo);

// The folder when the soak cannot go on (runsPlayed: some run played): a folder of its own
// goes while nothing in it is worth a look, else it is kept and named last, as at the end;
// a folder given stays, less the folders made for it while they are empty.
void ClearWhenCannotGoOn(const WorkFolder& folder, bool runsPlayed);

// The folder at the soak's end: a folder of its own goes unless keep (something was found,
// or the runs' files are all that is left of the report), else it is named in the last line
// ("runs kept in ..."), as a folder given always is.
void ClearAtTheEnd(const WorkFolder& folder, bool keep);

} // namespace soak

#endif
