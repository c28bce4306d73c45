#ifndef MW_LOADER_H
#define MW_LOADER_H

#include <cstdint>
#include <string>

namespace mw {

// Whole-file loading: one new byte array of exactly the file's size (no terminating
// zero), owned by the caller until it goes back to UnloadFile.
class Loader {
public:
    // Null when the path is not a readable regular file or cannot be read in full; the
    // size is stored only on success. An empty file gives a non-null array of size 0.
    static unsigned char* LoadFile(const std::string& path, std::uint32_t* size);
    // Null is allowed.
    static void UnloadFile(void* data);
    // 0 when the path is not a readable regular file.
    static std::uint32_t GetFileSize(const std::string& path);
};

} // namespace mw

#endif
