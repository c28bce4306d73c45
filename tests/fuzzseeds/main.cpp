// Writes the seed corpus of every fuzz target: mw_fuzz_seeds <folder>.
#include "tests/support/FuzzSeeds.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/cmdline/CommandLine.h"

namespace {

// The seed whole in its file, or false with the cause: a corpus missing seeds, or holding
// a cut one, would fuzz from less than its targets' formats and still pass.
bool WriteSeed(const std::string& path, const std::vector<unsigned char>& bytes, std::string& cause) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        cause = std::strerror(errno);
        return false;
    }
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int err = written ? 0 : errno;
    if (std::fclose(file) != 0 && err == 0) err = errno;
    if (written && err == 0) return true;
    cause = std::strerror(err != 0 ? err : EIO);
    return false;
}

const char kUsage[] = "usage: mw_fuzz_seeds <corpus folder>\n";

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return cmdline::EndStdout("mw_fuzz_seeds") ? 0 : 1;
    }
    std::string error;
    // An option is no folder (the corpus went into "--help"), nor is an empty path (the
    // targets' folders went into the working folder).
    if (argc == 2 && argv[1][0] == '-') cmdline::UnknownOption(argv[1], error);
    if (argc == 2 && argv[1][0] == '\0') cmdline::EmptyPath("the corpus folder", "folder", error);
    if (argc != 2 || !error.empty()) return cmdline::RefuseCommandLine("mw_fuzz_seeds", error, kUsage, 2);
    namespace fs = std::filesystem;
    for (const auto& entry : testsupport::FuzzSeedWriters()) {
        const fs::path dir = fs::path(argv[1]) / entry.first;
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "mw_fuzz_seeds: cannot make %s (%s)\n", dir.c_str(), ec.message().c_str());
            return 1;
        }
        const testsupport::SeedList seeds = entry.second();
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            const std::string path = (dir / ("seed-" + std::to_string(i))).string();
            std::string cause;
            if (!WriteSeed(path, seeds[i], cause)) {
                std::fprintf(stderr, "mw_fuzz_seeds: cannot write %s (%s)\n", path.c_str(), cause.c_str());
                return 1;
            }
        }
        std::printf("%s: %zu seeds\n", entry.first.c_str(), seeds.size());
    }
    return cmdline::EndStdout("mw_fuzz_seeds") ? 0 : 1;
}
