#ifndef FUZZ_SUPPORT_SCRATCH_H
#define FUZZ_SUPPORT_SCRATCH_H

// Where a fuzz target puts its input when the reader under test takes a file: one folder
// per process (in memory, /dev/shm, when it can be written; else /tmp), made on first use
// and removed with everything in it when the process exits.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzzsupport {

inline const std::string& ScratchFolder() {
    // Never destroyed: the exit handler still reads it.
    static const std::string* s_folder = [] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string* folder = new std::string(std::string(base) + "/mw-fuzz-" + std::to_string(getpid()));
        std::error_code ec;
        std::filesystem::create_directories(*folder, ec);
        if (ec) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return folder;
    }();
    return *s_folder;
}

inline std::string ScratchPath(const std::string& name) { return ScratchFolder() + "/" + name; }

// The bytes as the whole file. A target that cannot write its input tests nothing: abort.
inline void PutFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();
}

inline void PutFile(const std::string& path, const std::string& bytes) {
    PutFile(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace fuzzsupport

#endif
