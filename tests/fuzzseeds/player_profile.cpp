// Seeds for fuzz_player_profile: profiles as the title writes them, and damaged ones.
#include <string>

#include "tests/support/FuzzSeeds.h"

namespace {

std::vector<unsigned char> Text(const std::string& s) {
    return std::vector<unsigned char>(s.begin(), s.end());
}

} // namespace

MW_FUZZ_SEEDS(player_profile) {
    return testsupport::SeedList{
        Text("Grade=2\nBadge=1\nBadge=25\n"),
        Text("Grade=255\n"),
        Text("# profile\r\n Grade = 0 \r\nName=Sam\r\nBadge=4294967295"),
        Text("Grade=2\nGrade=9\nBadge=3\nBadge=3\nBadge=-1\nBadge=4294967296\n"),
        Text("no equals sign\n=1\nBad key!=2\n"),
        Text(std::string("Badge=1\0\nBadge=2\n", 17)),
        Text(""),
    };
}
