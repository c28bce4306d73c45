#ifndef TOOLS_SOAK_SOAKRUN_H
#define TOOLS_SOAK_SOAKRUN_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/soak/SoakMemory.h"

namespace soak {

// The player the host plays as: its data folder holds the save the soak judges.
constexpr std::int32_t kPlayer = 0;

// The hang clock's tick: the soak looks at its host's progress this often. A look that comes
// later than kLongestTick after the one before counts as kLongestTick: the soak itself was
// stopped (Ctrl-Z, SIGSTOP) or not given the processor, and that time is no host's hang.
constexpr auto kTick = std::chrono::milliseconds(20);
constexpr auto kLongestTick = std::chrono::seconds(1);

// One host process: the frames it ran and what it left behind.
struct Run {
    std::uint32_t seed = 0;
    std::uint32_t index = 0;
    std::uint32_t firstFrame = 0; // of the seed's whole play, before this run
    std::uint32_t frames = 0;     // frames this run reached
    int status = 0;
    std::string ending;           // how it ended
    bool crashed = false;
    bool started = false;         // a host process was made for it (none without its whole script)
    bool stopped = false;         // ended by the soak's own stop (Ctrl-C, SIGTERM, SIGHUP)
    bool freshData = false;       // no save file when it started
    std::string outputFault;      // why its output file does not hold the whole output
    std::string readFault;        // why the host's output could not be read to its end
    std::string saveFault;        // what the game's judge found wrong with the save it left
    std::vector<std::string> findings;
    std::uint32_t unlistedFindings = 0;
    RunMemory memory;
    std::string scriptPath;
    std::string errPath;
};

// A finding of the run: listed with the first few, counted after them.
void AddFinding(Run& run, const std::string& line);

// A file of the run's (its script, its output) written with plain calls, so that the cause
// of a failed write is known. It stops at the first write that fails: the file then holds
// all that came before and nothing after, since a hole in the middle would mislead its
// reader, and its fault names the cause and the bytes it holds.
class RunFile {
public:
    explicit RunFile(const std::string& path);
    ~RunFile() { Close(); }
    RunFile(const RunFile&) = delete;
    RunFile& operator=(const RunFile&) = delete;

    void Append(const char* bytes, std::size_t size);
    void Append(const std::string& text) { Append(text.data(), text.size()); }

    // Closes the file; empty when it holds every byte it was given, else why not.
    const std::string& Close();

private:
    void Fail(const std::string& cause);

    int m_fd;
    std::size_t m_kept = 0;
    std::string m_fault;
};

// What every host run of the soak is started with: the host, the title it plays, the
// progress pipe it writes its frames into, and what it draws and reports.
struct HostSetup {
    std::string host;
    std::string module;
    std::string title;
    std::string sharedAudio;
    std::string progressPipe;
    std::uint32_t memoryEvery = 0; // frames between its memory lines
    bool drawAll = false;
    std::uint32_t hangSeconds = 0; // without a frame, a hang
};

// Plays one run: the host started on the run's script, with its player data under data, its
// clock's seed and the frames to play, watched until it ends. Its output (standard output
// and error, one pipe) is taken as it comes into output, and copied into the run's output
// file as the host would have written it.
void RunHost(Run& run, const HostSetup& setup, const std::string& data, std::uint32_t clock, std::uint32_t frames,
             std::string& output);

} // namespace soak

#endif
