#ifndef PLATFORM_REGULARFILE_H
#define PLATFORM_REGULARFILE_H

#include <cstdio>
#include <sys/types.h>

// The one way the system opens a file it keeps for the player (save, copy, log, progress,
// profile, canvas) or reads as its own text: only a regular file is opened. Anything else
// can stand at such a name by mistake or by mischief, and a plain open of it may never
// return (a fifo without a writer), act on hardware (a device) or read what is no file's
// bytes (a folder, a socket). What stands there is judged before the open and again on
// the descriptor the open gave, which is opened without waiting, so that neither a fifo
// nor a swap between the two looks can hold the caller.
namespace platform {

// What stands at a name.
enum class FileKind { Missing, Regular, Link, Folder, Fifo, Socket, CharDevice, BlockDevice, Other };

// The kind of a stat's st_mode.
FileKind KindOf(mode_t mode);

// The kind in words for a line: "a fifo", "a folder", "a character device".
const char* KindWords(FileKind kind);

// A fifo or a socket keeps no bytes at rest: putting a file in its place loses nothing.
bool HoldsNothing(FileKind kind);

// Whether a replacement may put a file in place of what stands at a name, seen without
// following a link: nothing, a regular file, a link (the link goes, never what it names),
// or what holds nothing. Never a folder, whose files would go with it, nor a device node,
// which is the system's way to its hardware, not the player's file.
bool MayReplace(FileKind kind);

// Opens path with open's flags (O_CREAT makes a regular file where nothing is) when it is
// a regular file or a link to one. Returns the descriptor, close-on-exec and blocking as
// usual, or -1 with errno set: ENOENT when nothing is there; EISDIR for a folder and
// EINVAL for anything else that is not a regular file, which is never left open. found,
// when given, gets Regular when the file was opened, what stood there when it was not a
// regular file, and Missing otherwise (nothing there, or another failure: see errno).
int OpenRegular(const char* path, int flags, mode_t mode, FileKind* found);

// The same as a stream; mode as fopen's ("r", "rb", "r+b", "w", "wb", "a", "ab", ...).
// Null on failure, errno and found as OpenRegular leaves them (EINVAL for a bad mode).
FILE* OpenRegularStream(const char* path, const char* mode, FileKind* found);

} // namespace platform

#endif
