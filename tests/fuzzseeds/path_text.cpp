// Seeds for fuzz_path_text: level-file path texts with and without triggers, a long
// uneven path, two paths in one text whose arc lengths go on or start again, and texts
// cut short, with bad counts or with arc lengths that repeat.
#include <string>

#include "tests/support/FuzzSeeds.h"

using namespace testsupport;

namespace {

std::vector<unsigned char> Bytes(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

} // namespace

MW_FUZZ_SEEDS(path_text) {
    SeedList seeds;
    const std::string three = "3\n0 0 1 0 0 0\n10 0 0 1 100 10\n10 20 0 2 200 30\n2\n50 7\n150 4000000000\n";
    seeds.push_back(Bytes(three));
    seeds.push_back(Bytes("1 4 5 0 0 0 0 0"));
    seeds.push_back(Bytes("2 -32768 32767 -1 1 -5 0  32767 -32768 1 -1 5 32767  1 0 0"));

    std::string longPath = "40\n";
    int arc = 0;
    for (int i = 0; i < 40; ++i) {
        longPath += std::to_string(i * 7) + " " + std::to_string((i * 13) % 50) + " 1 0 " + std::to_string(i) + " " +
                    std::to_string(arc) + "\n";
        arc += 1 + (i * 5) % 9;
    }
    longPath += "3 0 1 10 2 20 3\n";
    seeds.push_back(Bytes(longPath));

    seeds.push_back(Bytes(three + "2\n0 0 0 0 0 40\n5 5 0 0 0 50\n1\n9 9\n"));
    seeds.push_back(Bytes(three + three));

    seeds.push_back(Bytes(three.substr(0, three.size() / 2)));
    seeds.push_back(Bytes("0 0"));
    seeds.push_back(Bytes("-1 0"));
    seeds.push_back(Bytes("2000000000 0 0 0 0 0 0"));
    seeds.push_back(Bytes("3 0 0 0 0 0 0 1 0 0 0 0 5 2 0 0 0 0 5 0"));
    seeds.push_back(Bytes("1 0 0 0 0 0 0 -1"));
    seeds.push_back(Bytes("1 0 0 0 0 0 99999999999 0"));
    return seeds;
}
