/*
 * Stats ever longer prefixes of a path, stopping at the first that cannot be entered as a folder.
 */
#include "platform/files/PathWalk.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

PathStop WalkFolders(const std::string& path) {
    PathStop stop;
    // Searching from 1 skips a leading slash: "/a/b" gives "/a", then "/a/b".
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        stop.at = path.substr(0, end);
        struct stat st;
        const int err = stat(stop.at.c_str(), &st) == 0 ? 0 : errno;
        if (err == ENOENT) {
            // lstat still finds a link whose target stat could not.
            stop.kind = lstat(stop.at.c_str(), &st) == 0 ? PathStop::NotFolder : PathStop::Missing;
            return stop;
        }
        if (err == 0 && !S_ISDIR(st.st_mode)) {
            stop.kind = PathStop::NotFolder;
            return stop;
        }
        // A folder the walk cannot pass through shuts off all that lies beyond it.
        if (err != 0 || access(stop.at.c_str(), X_OK) != 0) {
            stop.kind = PathStop::Shut;
            stop.err = err != 0 ? err : errno;
            return stop;
        }
        // At npos the whole path has been checked; end + 1 would wrap to 0.
        if (end == std::string::npos) return stop;
    }
}

} // namespace platform
