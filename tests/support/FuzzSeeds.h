#ifndef TESTS_SUPPORT_FUZZSEEDS_H
#define TESTS_SUPPORT_FUZZSEEDS_H

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Seed corpora for the fuzz targets, written with the fixture writers. Each fuzz target
// fuzz_<name> has one writer registered under <name>; mw_fuzz_seeds <folder> writes
// every corpus into <folder>/<name>/.
typedef std::vector<std::vector<unsigned char>> SeedList;
typedef std::function<SeedList()> SeedWriter;

bool RegisterFuzzSeeds(const char* name, SeedWriter writer);
const std::vector<std::pair<std::string, SeedWriter>>& FuzzSeedWriters();

} // namespace testsupport

#define MW_FUZZ_SEEDS_CAT2(a, b) a##b
#define MW_FUZZ_SEEDS_CAT(a, b) MW_FUZZ_SEEDS_CAT2(a, b)
// MW_FUZZ_SEEDS(streamed_file) { SeedList s; ...; return s; }
#define MW_FUZZ_SEEDS(name)                                                                    \
    static testsupport::SeedList MW_FUZZ_SEEDS_CAT(FuzzSeeds_, name)();                        \
    static const bool MW_FUZZ_SEEDS_CAT(s_fuzzSeedsRegistered_, name) =                        \
        testsupport::RegisterFuzzSeeds(#name, &MW_FUZZ_SEEDS_CAT(FuzzSeeds_, name));           \
    static testsupport::SeedList MW_FUZZ_SEEDS_CAT(FuzzSeeds_, name)()

#endif
