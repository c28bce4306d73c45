#include "tools/soak/SoakReport.h"

#include <signal.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "game/scenes/SceneIds.h"
#include "tools/cmdline/CommandLine.h"
#include "tools/soak/SoakFindings.h"
#include "tools/soak/SoakStop.h"

namespace soak {

namespace {

// Every scene id the game registers: all its ids but grow-n-match, which has no class.
bool IsGameScene(std::uint32_t id) {
    return id >= game::SceneId::kFirstGameScene && id < game::SceneId::kCount && id != game::SceneId::eGrowNMatch;
}

std::string g_reportLoss; // the first, kept for the soak's last line

} // namespace

bool FlushReport() {
    std::string cause;
    if (!cmdline::FlushStdout(cause) && g_reportLoss.empty()) g_reportLoss = cause.empty() ? "a write failed" : cause;
    return g_reportLoss.empty();
}

const std::string& ReportLoss() { return g_reportLoss; }

bool LostWithRuns(bool runsPlayed) { return !g_reportLoss.empty() && StopSignal() != SIGPIPE && runsPlayed; }

int SayLoss(int status, const std::string& work, bool runsPlayed) {
    FlushReport();
    if (g_reportLoss.empty() || StopSignal() == SIGPIPE) return status;
    std::fprintf(stderr, "mw_soak: cannot write the report to standard output (%s)%s\n", g_reportLoss.c_str(),
                 LostWithRuns(runsPlayed) ? ("; runs kept in " + work).c_str() : "");
    return 2;
}

namespace {

// One line of the report, flushed as it is written: a write that fails then fails in the
// flush, which knows its cause (one the buffer made while filling is past knowing).
void Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    FlushReport();
}

} // namespace

// The host's output, as the soak took it from the pipe: its lines give the run's memory,
// scenes, findings and end. What the soak knows of the run itself (its output cut short,
// its end line missing) comes first among the run's findings, so that it is listed
// whatever the host said.
void ReadOutput(Run& run, const std::string& output, ScenesReached& scenes) {
    run.memory.frames = run.frames;
    std::vector<std::string> said;
    bool endLine = false;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        SceneMemorySample sample;
        if (ReadSceneMemoryLine(line, sample)) {
            run.memory.scenes.push_back(sample);
            continue;
        }
        std::uint32_t frame = 0;
        long rssKb = -1;
        if (ReadFrameMemoryLine(line, frame, rssKb)) {
            run.memory.rss.push_back({frame, rssKb});
            continue;
        }
        const std::size_t at = line.find(" entered at frame ");
        if (line.compare(0, 6, "scene ") == 0 && at != std::string::npos) {
            const std::uint32_t id = static_cast<std::uint32_t>(std::atoi(line.c_str() + 6));
            if (scenes.firstReached.count(id) == 0)
                scenes.firstReached[id] = "seed " + std::to_string(run.seed) + " frame " +
                                          std::to_string(run.firstFrame + std::atol(line.c_str() + at + 18));
            ++scenes.entries[id];
        }
        if (IsFinding(line, run.freshData)) said.push_back(line);
        if (line.compare(0, 8, "mwhost: ") == 0 && line.find(" updates, ") != std::string::npos) {
            endLine = true;
            if (!run.crashed && !run.stopped) run.ending = line.substr(line.find(" updates, ") + 10);
        }
    }
    if (!run.outputFault.empty())
        AddFinding(run, "its output could not be written whole: " + run.outputFault + " [" + run.errPath + "]");
    // A host that ends by itself writes an end line: a run with status 0 and none did not
    // end as the host ends, or lost part of its output.
    const std::string cut =
        run.readFault.empty() ? std::string() : "its output could not be read whole: " + run.readFault;
    if (!endLine && run.started && !run.crashed && !run.stopped)
        AddFinding(run, "it ended with status 0 but its output has no end line (\"mwhost: N updates, ...\")" +
                            (cut.empty() ? std::string() : ": " + cut));
    else if (!cut.empty())
        AddFinding(run, cut);
    for (const std::string& line : said) AddFinding(run, line);
    if (run.ending.empty()) run.ending = "no end line";
}

bool ReportFigures(const std::vector<Run>& runs, const ScenesReached& scenes, std::size_t seeds, std::uint32_t warmUp,
                   const std::set<std::uint32_t>& expectScenes) {
    std::uint32_t crashes = 0;
    std::uint32_t findings = 0;
    Line("\n== figures\n");
    const int stop = StopSignal();
    if (stop != 0) Line("stopped by %s: the figures are of the frames played until then\n", cmdline::StopName(stop));
    for (const Run& run : runs) {
        crashes += run.crashed ? 1 : 0;
        findings += static_cast<std::uint32_t>(run.findings.size()) + run.unlistedFindings;
        for (const std::string& f : run.findings)
            Line("finding, seed %u run %u: %s\n", run.seed, run.index, f.c_str());
        if (run.unlistedFindings > 0)
            Line("finding, seed %u run %u: %u more in %s\n", run.seed, run.index, run.unlistedFindings,
                        run.errPath.c_str());
    }
    std::uint32_t frames = 0;
    std::uint32_t hostRuns = 0;
    // Only runs that played: a host cut before its first frame played nothing.
    for (const Run& run : runs) {
        frames += run.frames;
        hostRuns += run.frames > 0 ? 1 : 0;
    }
    Line("frames played: %u in %u host runs over %zu seeds\n", frames, hostRuns, seeds);
    Line("crashes: %u\nsanitizer, title and save-file findings: %u\n", crashes, findings);
    std::string reached;
    for (const auto& e : scenes.entries)
        reached += " " + std::to_string(e.first) + "(" + std::to_string(e.second) + ", " +
                   scenes.firstReached.at(e.first) + ")";
    Line("scenes reached (entries, first):%s\n", reached.c_str());
    std::string notReached;
    for (std::uint32_t id = 0; id < game::SceneId::kCount; ++id)
        if (IsGameScene(id) && scenes.entries.count(id) == 0) notReached += " " + std::to_string(id);
    Line("scenes not reached:%s\n", notReached.c_str());
    std::vector<RunMemory> memory;
    for (const Run& run : runs) memory.push_back(run.memory);
    std::istringstream memoryLines(MemoryReport(memory, warmUp));
    for (std::string line; std::getline(memoryLines, line);) Line("%s\n", line.c_str());
    bool missing = false;
    // A soak stopped early has not played what was to reach them.
    for (std::uint32_t id : expectScenes) {
        if (stop == 0 && scenes.entries.count(id) == 0) {
            Line("expected scene %u was not reached\n", id);
            missing = true;
        }
    }
    return crashes + findings > 0 || missing;
}

} // namespace soak
