#ifndef TOOLS_SOAK_SOAKWORKFOLDER_H
#define TOOLS_SOAK_SOAKWORKFOLDER_H

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace soak {

// The work folder: the one given, made when missing (the folders made, deepest first, into
// made), or with none given a new one under /tmp. False, said on the standard error, when
// there is none.
bool MakeWorkFolder(const std::string& given, std::string& work, std::vector<std::string>& made);

// A path the command line names, with its option: {"--host", path}.
using NamedPath = std::pair<const char*, const std::string*>;

// What an earlier soak left in the work folder, into remove (its placeholder title only
// when writesTitle, the title to be written again). False, with why, when the folder holds
// anything else, or a named path lies inside an entry that would be removed.
bool EarlierSoak(const std::string& work, bool writesTitle, const std::vector<NamedPath>& named,
                 std::vector<std::filesystem::path>& remove, std::string& error);

// Whether this user may write in the work folder and remove every entry an earlier soak
// left there, with all inside it; error names the first folder or entry it may not.
bool MayClear(const std::string& work, const std::vector<std::filesystem::path>& remove, std::string& error);

// Removes what the earlier soak left and says so; false, said on the standard error, at
// the first entry that cannot be removed.
bool RemoveEarlierSoak(const std::string& work, const std::vector<std::filesystem::path>& remove);

} // namespace soak

#endif
