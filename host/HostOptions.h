#ifndef HOST_HOSTOPTIONS_H
#define HOST_HOSTOPTIONS_H

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace host {

// The command line of mwhost.
struct HostOptions {
    std::string modulePath;
    std::string titlePath;
    std::string dataPath;
    std::string sharedAudioPath;
    std::int32_t playerId = 0;
    bool cheats = false;
    std::uint16_t width = 480;
    std::uint16_t height = 272;
    bool headless = false;
    std::uint32_t scale = 0;           // the window's scale; 0: 2 when the desktop has room, else 1
    bool manualClock = false;          // --manual-clock: the window too runs on the manual clock
    std::uint32_t frames = 0;          // 0: until the title pops itself or the window closes
    std::uint32_t fps = 30;
    std::string inputScriptPath;
    std::set<std::uint32_t> captureFrames; // 1 is the first frame
    std::string captureDir = ".";
    std::string frameHashesPath;           // one line per frame: "<frame> <hash>"
    std::vector<std::string> contentPacks; // the player's downloaded-content folders
    bool drawCapturesOnly = false;         // --draw captures: other frames are not rasterised
    bool seedGiven = false;
    std::uint32_t seed = 0;                // the time of day at the start, in seconds
    bool sceneMemory = false;              // --scene-memory: memory lines at scene entries
    std::uint32_t memoryEvery = 0;         // --memory-every n: a memory line after every nth frame
    bool help = false;

    // The headless host's time of day when no --seed is given, so its runs repeat.
    static const std::uint32_t kHeadlessSeed = 1;
    static const std::uint32_t kMaxScale = 8;

    // Headless runs, and window runs given --manual-clock: frame n ends at n x 1000 / fps
    // ms of the manual clock, and the sound is mixed to that clock.
    bool UsesManualClock() const { return headless || manualClock; }

    // False, with the reason in error, for an unknown option, a missing or bad value (an
    // empty --title, --data or --shared-audio too), a missing --module, a capture frame
    // after the last of --frames, or --draw captures without --headless.
    bool Parse(int argc, const char* const* argv, std::string& error);

    static const char* Usage();
};

// "3,10,20-22" -> {3, 10, 20, 21, 22}; false for anything else (ranges up to 100000).
bool ParseFrameList(const std::string& text, std::set<std::uint32_t>& frames);
// "480x272" -> 480, 272; false unless both are 1..4096.
bool ParseSize(const std::string& text, std::uint16_t& width, std::uint16_t& height);

} // namespace host

#endif
