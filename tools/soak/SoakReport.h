#ifndef TOOLS_SOAK_SOAKREPORT_H
#define TOOLS_SOAK_SOAKREPORT_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/soak/SoakRun.h"

namespace soak {

// The scenes the soak's runs entered: how many times each, and where first ("seed 1 frame
// 83", a frame of the seed's whole play).
struct ScenesReached {
    std::map<std::uint32_t, std::uint32_t> entries;
    std::map<std::uint32_t, std::string> firstReached;
};

// Reads a run's output into the run (its memory, findings and ending) and the scenes it
// entered into scenes.
void ReadOutput(Run& run, const std::string& output, ScenesReached& scenes);

// Prints the soak's figures: the runs' findings, the frames played, the crashes, the scenes
// reached and not, the memory after warmUp frames, and any of expectScenes not reached (a
// soak stopped early expects none). True when the soak failed: a crash, a finding or an
// expected scene missing.
bool ReportFigures(const std::vector<Run>& runs, const ScenesReached& scenes, std::size_t seeds, std::uint32_t warmUp,
                   const std::set<std::uint32_t>& expectScenes);

// The report (standard output) flushed: false from the first time some of it was lost (a
// full disk, /dev/full, a pipe no one reads) for the rest of the soak, which then plays no
// further run: a report with lines missing would tell of a soak it did not play.
bool FlushReport();

// Why the report was lost ("No space left on device"; "a write failed" when that is past
// knowing), empty while it all went out.
const std::string& ReportLoss();

// Whether the report was lost after runs played (runsPlayed), when no reader's going away
// stopped the soak (that stop is the user's, as a Ctrl-C is): the runs' files are then the
// only account of what was played.
bool LostWithRuns(bool runsPlayed);

// The soak's last word on its report, flushed: status while it all went out, or when its
// reader went away. Else the loss is said last, on stderr, with the work folder that keeps
// the runs' files when runs played, and the status is 2: the soak cannot tell what it found.
int SayLoss(int status, const std::string& work, bool runsPlayed);

} // namespace soak

#endif
