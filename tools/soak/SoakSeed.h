#ifndef TOOLS_SOAK_SOAKSEED_H
#define TOOLS_SOAK_SOAKSEED_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/soak/SoakReport.h"
#include "tools/soak/SoakRun.h"

namespace soak {

// What the play of each seed is given.
struct SeedPlay {
    HostSetup host;                 // what each of its host runs starts with
    std::string work;               // the work folder, which holds a folder for each seed
    std::string packageId;          // the title's, which names the folder of its save
    std::uint32_t frames = 0;       // played for each seed
    std::uint32_t restartEvery = 0; // 0: only when the title ends
    bool storySteps = false;        // a later run resumes each theme's trip midway
};

// Plays the seed, run after run, each said as it ends and added to runs, the scenes they
// entered to scenes. False when the title would keep no save the soak can judge.
bool PlaySeed(const SeedPlay& play, std::uint32_t seed, std::vector<Run>& runs, ScenesReached& scenes);

} // namespace soak

#endif
