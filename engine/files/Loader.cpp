/*
 * Reads a whole file into a new array, with a scoped guard closing the stream on each return. A
 * file that cannot be opened gives null without a message, while later failures are reported
 * through RefuseAsset.
 */
#include "engine/files/Loader.h"

#include <new>

#include "engine/core/AutomationPrintf.h"
#include "engine/files/FileSystem.h"
#include "engine/files/SCOPEDMWFILE.h"

namespace mw {

unsigned char* Loader::LoadFile(const std::string& path, std::uint32_t* size) {
    SCOPEDMWFILE file(FileSystem::FileOpen(path, "rb"));
    if (!file.Get()) return nullptr;
    std::uint32_t fileSize = 0;
    if (!FileSystem::GetRegularFileSize(file, fileSize)) {
        RefuseAsset("Loader::LoadFile", path.c_str(), "Not a regular file");
        return nullptr;
    }
    // The nothrow form makes a failed allocation a null to report instead of an exception. For an
    // empty file, new[] of size 0 still gives a non-null pointer, and the read is skipped.
    unsigned char* data = new (std::nothrow) unsigned char[fileSize];
    if (!data) {
        RefuseAsset("Loader::LoadFile", path.c_str(), "Out of memory for %u bytes", fileSize);
        return nullptr;
    }
    std::uint32_t got = fileSize ? FileSystem::FileRead(data, 1, fileSize, file) : 0;
    if (got != fileSize) {
        // Handing out a partly filled array would pass garbage on as file content.
        RefuseAsset("Loader::LoadFile", path.c_str(), "Short read, %u of %u bytes", got, fileSize);
        delete[] data;
        return nullptr;
    }
    if (size) *size = fileSize;
    return data;
}

void Loader::UnloadFile(void* data) { delete[] static_cast<unsigned char*>(data); }

// An empty file also gives 0, so 0 alone does not tell a failure from an empty file.
std::uint32_t Loader::GetFileSize(const std::string& path) {
    SCOPEDMWFILE file(FileSystem::FileOpen(path, "rb"));
    std::uint32_t size = 0;
    if (!file.Get() || !FileSystem::GetRegularFileSize(file, size)) return 0;
    return size;
}

} // namespace mw
