#ifndef MW_FILESYSTEM_H
#define MW_FILESYSTEM_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace mw {

// The one place the engine calls the standard file functions; everything else in the
// engine reads and writes through these.
class FileSystem {
public:
    static FILE* FileOpen(const std::string& path, const char* mode);
    static int FileClose(FILE* stream);
    static std::uint32_t FileRead(void* buffer, std::uint32_t size, std::uint32_t count, FILE* stream);
    static std::uint32_t FileWrite(const void* buffer, std::uint32_t size, std::uint32_t count, FILE* stream);
    static int FileError(FILE* stream);
    static long FileTell(FILE* stream);
    // origin: 0 start, 1 current, 2 end.
    static int FileSeek(FILE* stream, long offset, int origin);
    static void FileRewind(FILE* stream);

    // True when stat succeeds: files and folders alike.
    static bool FileExists(const char* path);

    // The size of the regular file behind an open stream; false for a folder, a pipe, a
    // device, or a file of 4 GiB or more. The stream position is left alone.
    static bool GetRegularFileSize(FILE* stream, std::uint32_t& size);

    // "Dec 11 2026 04:20:13" for the title's App.so; empty text when it cannot be examined.
    static void GetBuildTimestamp(char* buffer, int size);

    // Kept for callers; no record of open files exists.
    static void DebugPrintOpenFiles() {}
};

} // namespace mw

#endif
