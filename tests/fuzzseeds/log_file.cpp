// Seeds for fuzz_log_file: a size byte, an old log, a NUL, then a question and an answer
// separated by a NUL.
#include <string>

#include "tests/support/FuzzSeeds.h"

namespace {

std::vector<unsigned char> Seed(unsigned char limit, const std::string& old, const std::string& question,
                                const std::string& answer) {
    std::string s(1, static_cast<char>(limit));
    s += old;
    s += '\0';
    s += question;
    s += '\0';
    s += answer;
    return std::vector<unsigned char>(s.begin(), s.end());
}

} // namespace

MW_FUZZ_SEEDS(log_file) {
    return testsupport::SeedList{
        Seed(255, "", "2+2", "4"),
        Seed(255, "TitleStart\t99\tPartNumber\tPackageVersion\t1\n", "How many?", "7"),
        Seed(4, "TitleExit\t1\nActivityStart\tA1\tAM\t1.1\nCorrectAnswer\t1\tq\ta\n", "q", "a"),
        Seed(2, "unfinished", "tab\there", "new\nline\\\r"),
        Seed(0, "a\nb\nc\n", std::string(40, 'x'), ""),
    };
}
