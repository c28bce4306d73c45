// Seeds for fuzz_backup_file. Input layout: byte 0 = block size choice (bits 0-1: 1, 8,
// 64, 600 bytes) | 4 when the main file exists | 8 when the ".bak" copy exists; byte 1 =
// main file length / 4; then the main file's bytes, then the copy's.
#include "tests/support/FuzzSeeds.h"

namespace {

std::vector<unsigned char> Seed(unsigned sizeChoice, bool main, bool bak, std::size_t mainSize, std::size_t bakSize) {
    std::vector<unsigned char> s;
    s.push_back(static_cast<unsigned char>(sizeChoice | (main ? 4 : 0) | (bak ? 8 : 0)));
    s.push_back(static_cast<unsigned char>(mainSize / 4));
    s.insert(s.end(), mainSize, 0xA1);
    s.insert(s.end(), bakSize, 0xB2);
    return s;
}

} // namespace

MW_FUZZ_SEEDS(backup_file) {
    return testsupport::SeedList{
        Seed(1, true, true, 8, 8),    // both good
        Seed(2, true, true, 64, 64),
        Seed(2, true, true, 60, 64),  // main short, copy good
        Seed(1, true, true, 12, 8),   // main long, copy good
        Seed(1, false, true, 0, 8),   // main missing
        Seed(2, true, true, 4, 100),  // both bad
        Seed(0, true, false, 0, 0),   // empty main
        Seed(3, true, true, 600, 600),
    };
}
