// Seeds for fuzz_curriculum_progress. Input layout: byte 0 = list choice (bits 0-1) | 4
// when the main file exists | 8 when the ".bak" exists | 16 for a seed | 32 for another
// list id; byte 1 = position; bytes 2-3 = main file length; then the main file, then the
// copy. List k has {1, 3, 6, 9}[k] words, completion count k: word i is "word<i>" with
// clip "PKCW_<i>", status 0, except word 1 (status 1), word 2 ("abcdefghijklmnopq") and
// word 3 (status 2).
#include <string>

#include "tests/support/CyoProgressWriter.h"
#include "tests/support/FuzzSeeds.h"

namespace {

const unsigned kWordCounts[4] = {1, 3, 6, 9};

// The progress file of list k as the title writes it, with count answers on word 0 (on
// every word not mastered when every is set).
std::vector<unsigned char> Progress(unsigned k, unsigned count, bool every = false) {
    testsupport::CyoProgressWriter file;
    for (unsigned i = 0; i < kWordCounts[k]; ++i) {
        const std::string word = i == 2 ? "abcdefghijklmnopq" : "word" + std::to_string(i);
        const unsigned status = i == 1 ? 1 : i == 3 ? 2 : 0;
        file.Record(word, "PKCW_" + std::to_string(i), i, i == 1 ? k : i == 0 || every ? count : 0, status);
    }
    return file.Bytes();
}

std::vector<unsigned char> Seed(unsigned flags, unsigned position, const std::vector<unsigned char>& main,
                                const std::vector<unsigned char>& bak) {
    std::vector<unsigned char> s = {static_cast<unsigned char>(flags), static_cast<unsigned char>(position),
                                    static_cast<unsigned char>(main.size()),
                                    static_cast<unsigned char>(main.size() >> 8)};
    s.insert(s.end(), main.begin(), main.end());
    s.insert(s.end(), bak.begin(), bak.end());
    return s;
}

} // namespace

MW_FUZZ_SEEDS(curriculum_progress) {
    std::vector<unsigned char> shortFile = Progress(2, 1);
    shortFile.resize(shortFile.size() - 3);
    std::vector<unsigned char> otherStatus = Progress(3, 0);
    otherStatus[3 * 128 + 124] = 0; // word 3 no longer has the device's status
    return testsupport::SeedList{
        Seed(4 | 8 | 16 | 3, 2, Progress(3, 2), Progress(3, 1)), // resumed from a good file
        Seed(4 | 16 | 2, 4, Progress(2, 1), {}),
        Seed(4 | 1, 0, Progress(1, 1), {}),
        Seed(4 | 8 | 16 | 2, 1, shortFile, Progress(2, 0)), // main damaged, copy good
        Seed(4 | 3, 0, otherStatus, {}),
        Seed(4 | 32 | 3, 0, Progress(3, 0), {}), // another list's id
        Seed(4 | 8 | 0, 0, Progress(0, 0), Progress(0, 0)),
        Seed(16 | 3, 200, {}, {}), // no files
        // Each answer of the drill masters its word: the player's statuses are saved twice.
        Seed(4 | 16 | 3, 0, Progress(3, 2, true), {}),
        Seed(16 | 1, 0, {}, {}),
    };
}
