// Writes the seed corpus of every fuzz target: mw_fuzz_seeds <folder>.
#include "tests/support/FuzzSeeds.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    for (const auto& entry : testsupport::FuzzSeedWriters()) {
        fs::path dir = fs::path(argv[1]) / entry.first;
        fs::create_directories(dir);
        testsupport::SeedList seeds = entry.second();
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            std::ofstream out(dir / ("seed-" + std::to_string(i)), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
        }
        std::printf("%s: %zu seeds\n", entry.first.c_str(), seeds.size());
    }
    return 0;
}
