#ifndef TOOLS_SOAK_SOAKMEMORY_H
#define TOOLS_SOAK_SOAKMEMORY_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace soak {

// The host's memory at one scene's entry, in kB, as `mwhost --scene-memory` writes it.
struct SceneMemorySample {
    std::uint32_t scene = 0;
    std::uint32_t frame = 0; // of the host run
    long rssKb = -1;
    long heapInUseKb = -1;
    long heapHeldKb = -1;
};

// One of the host's memory lines at a scene entry; false for any other line.
bool ReadSceneMemoryLine(const std::string& line, SceneMemorySample& sample);
// One of the host's memory lines at the end of a frame (`mwhost --memory-every`): the
// frame and its resident memory; false for any other line.
bool ReadFrameMemoryLine(const std::string& line, std::uint32_t& frame, long& rssKb);

// What the soak saw of one host run's memory.
struct RunMemory {
    std::uint32_t seed = 0;
    std::uint32_t index = 0;
    std::uint32_t frames = 0;                        // frames the run played
    std::vector<std::pair<std::uint32_t, long>> rss; // (frame of the run, resident kB) as the frame ended
    std::vector<SceneMemorySample> scenes;           // at each scene entry, in order
};

// The report's memory lines. Only what a run shows after its first warmUp frames counts:
// the resident memory of each run that played past them (there, its peak after and its
// last sample), and per scene the growth between its first and last entries of a run and
// on entering it. Says so instead of printing a figure when nothing was measured: no run
// past the warm-up, a scene entered only once in each run, or entered only first.
std::string MemoryReport(const std::vector<RunMemory>& runs, std::uint32_t warmUp);

} // namespace soak

#endif
