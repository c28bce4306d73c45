/*
 * Keeps the fuzz seed writers in the order they were registered.
 */
#include "tests/support/FuzzSeeds.h"

namespace testsupport {

// Built on first use, so registrations run by other files' static initialisers find it
// constructed.
static std::vector<std::pair<std::string, SeedWriter>>& Writers() {
    static std::vector<std::pair<std::string, SeedWriter>> s_writers;
    return s_writers;
}

bool RegisterFuzzSeeds(const char* name, SeedWriter writer) {
    Writers().emplace_back(name, std::move(writer));
    return true;
}

const std::vector<std::pair<std::string, SeedWriter>>& FuzzSeedWriters() { return Writers(); }

} // namespace testsupport
