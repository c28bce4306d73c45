/*
 * Wraps the C stream calls and adds the file queries the loaders rely on. Sizes and counts are
 * 32-bit here, which is why GetRegularFileSize turns away larger files.
 */
#include "engine/files/FileSystem.h"

#include <ctime>
#include <sys/stat.h>

#include "engine/files/PathRegistry_pf.h"

namespace mw {

FILE* FileSystem::FileOpen(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

int FileSystem::FileClose(FILE* stream) { return std::fclose(stream); }

// As with fread, the result is the number of whole items, so callers that want a byte count pass a
// size of 1.
std::uint32_t FileSystem::FileRead(void* buffer, std::uint32_t size, std::uint32_t count, FILE* stream) {
    return static_cast<std::uint32_t>(std::fread(buffer, size, count, stream));
}

std::uint32_t FileSystem::FileWrite(const void* buffer, std::uint32_t size, std::uint32_t count, FILE* stream) {
    return static_cast<std::uint32_t>(std::fwrite(buffer, size, count, stream));
}

int FileSystem::FileError(FILE* stream) { return std::ferror(stream); }

long FileSystem::FileTell(FILE* stream) { return std::ftell(stream); }

int FileSystem::FileSeek(FILE* stream, long offset, int origin) {
    // Maps the engine's own 0, 1, 2 to the C constants, whose values the C standard leaves open.
    // Another origin gives -1, a failure like fseek's nonzero result.
    static const int kOrigins[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2) return -1;
    return std::fseek(stream, offset, kOrigins[origin]);
}

void FileSystem::FileRewind(FILE* stream) { std::rewind(stream); }

bool FileSystem::FileExists(const char* path) {
    struct stat st;
    return path != nullptr && stat(path, &st) == 0;
}

bool FileSystem::GetRegularFileSize(FILE* stream, std::uint32_t& size) {
    struct stat st;
    if (stream == nullptr || fstat(fileno(stream), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Without this limit the cast below would wrap: a file of 4 GiB plus 1 byte would report a
    // size of 1.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > 0xFFFFFFFFull) return false;
    size = static_cast<std::uint32_t>(st.st_size);
    return true;
}

void FileSystem::GetBuildTimestamp(char* buffer, int size) {
    if (buffer == nullptr || size < 1) return;
    // Emptied first, so each early return below leaves valid empty text.
    buffer[0] = '\0';
    std::string module = PathRegistry_pf::GetCurrentTitlePath() + "/App.so";
    struct stat st;
    if (stat(module.c_str(), &st) != 0) return;
    char text[64];
    std::time_t when = st.st_mtime;
    if (ctime_r(&when, text) == nullptr) return;
    char weekday[8], month[8];
    int day, hour, minute, second, year;
    // ctime_r puts the weekday first and the year last; the weekday is parsed only to step over
    // it. All seven fields must be read before any is used.
    if (std::sscanf(text, "%7s %7s %d %d:%d:%d %d", weekday, month, &day, &hour, &minute, &second, &year) != 7) return;
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s %d %d %02d:%02d:%02d", month, day, year, hour, minute,
                  second);
}

} // namespace mw
