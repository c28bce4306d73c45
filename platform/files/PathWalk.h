#ifndef PLATFORM_PATHWALK_H
#define PLATFORM_PATHWALK_H

#include <string>

// A path judged as the system walks it: part by part from its first, each through what the
// part before names (a link followed, ".." taken from where the walk stands, never tidied
// away from the text first), so "F/../D" goes through F and stops there when F is a file.
namespace platform {

struct PathStop {
    enum Kind {
        Folder,    // the whole path is a folder that may be entered
        Missing,   // at is not there; what is left can be made from the part before
        NotFolder, // at is there and no folder (a link to nothing included)
        Shut,      // at cannot be looked at or entered; err says why
    } kind = Folder;
    std::string at; // the part the walk stopped at (the whole path for Folder)
    int err = 0;
};

PathStop WalkFolders(const std::string& path);

} // namespace platform

#endif
