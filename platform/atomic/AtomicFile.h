#ifndef PLATFORM_ATOMICFILE_H
#define PLATFORM_ATOMICFILE_H

#include <cstdio>

// Crash-safe file replacement. fopenAtomic(path, "wb") returns a stream on a temporary
// file in the same folder (null on failure; the mode must be "w" with any of "b" and
// "+"); fcloseAtomic flushes it, syncs it, renames it over path and syncs the folder.
// Until then, and whenever a step fails, the old file at path stays as it was and the
// temporary is removed. fcloseAtomic returns 0 on success, EOF on failure (also for a
// stream that fopenAtomic did not open, which is closed all the same). A process killed
// mid-write leaves the old file and a stray ".<name>.tmp<pid>-<n>" beside it; the next
// successful replacement of that file removes such strays of processes that no longer run.
FILE* fopenAtomic(const char* path, const char* mode);
int fcloseAtomic(FILE* stream);

// Drops a stream from fopenAtomic without replacing anything (the temporary is removed).
void fabandonAtomic(FILE* stream);

#endif
