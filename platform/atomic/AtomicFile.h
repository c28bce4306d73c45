#ifndef PLATFORM_ATOMICFILE_H
#define PLATFORM_ATOMICFILE_H

#include <cstdio>
#include <string>
#include <vector>

// Crash-safe file replacement. fopenAtomic(path, "wb") returns a stream on a temporary
// file in the same folder (null on failure; the mode must be "w" with any of "b" and
// "+"); fcloseAtomic flushes it, syncs it, renames it over path and syncs the folder.
// Until then, and whenever a step fails, the old file at path stays as it was and the
// temporary is removed. What stands at path is replaced only when it is nothing, a
// regular file, a link (never what it names) or a fifo or socket, which keep no bytes; a
// folder (errno EISDIR) or a device node (EPERM) stays and the replacement fails.
// fcloseAtomic returns 0 on success, EOF on failure (also for a stream that fopenAtomic
// did not open, which is closed all the same). A process killed mid-write leaves the old
// file and a stray ".<name>.tmp<pid>-<n>" beside it; the next successful replacement of
// that file removes the strays whose writer is gone, and fclearAtomic removes them
// whenever the caller asks.
FILE* fopenAtomic(const char* path, const char* mode);
int fcloseAtomic(FILE* stream);

// Drops a stream from fopenAtomic without replacing anything (the temporary is removed).
void fabandonAtomic(FILE* stream);

// Removes the file at path and syncs its folder, so that the removal lasts through a power
// cut as a replacement does. Returns 0 when nothing is there afterwards (also when nothing
// was), -1 with errno set otherwise.
int fremoveAtomic(const char* path);

// A stray temporary that fclearAtomic saw but had to leave, and why.
struct AtomicStray {
    std::string path; // the folder as path names it, then the stray's name
    std::string fault;
};

// Removes the strays of path whose writer is gone. A writer is gone when its process no
// longer runs, or runs without the stray open (its id was taken over), or is this process
// and the stray is none of its writes in progress. A write in progress elsewhere keeps its
// temporary open until it is renamed, so it is never taken for a stray. Only names made
// exactly as fopenAtomic makes them are looked at; such a name that is not a regular file
// (a folder, a link) is neither followed nor removed. Those, a stray that cannot be
// removed and a folder that cannot be searched are added to left when it is given.
// Returns how many strays were removed.
int fclearAtomic(const char* path, std::vector<AtomicStray>* left);

#endif
