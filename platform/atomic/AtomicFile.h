#ifndef PLATFORM_ATOMICFILE_H
#define PLATFORM_ATOMICFILE_H

#include <cstdio>

// Crash-safe file replacement. fopenAtomic(path, "wb") returns a stream on a temporary
// file in the same folder (null on failure); fcloseAtomic flushes it, syncs it, renames
// it over path and syncs the folder. Until then, and whenever a step fails, the old file
// at path stays as it was. fcloseAtomic returns 0 on success, EOF on failure.
FILE* fopenAtomic(const char* path, const char* mode);
int fcloseAtomic(FILE* stream);

// Drops a stream from fopenAtomic without replacing anything (the temporary is removed).
void fabandonAtomic(FILE* stream);

#endif
