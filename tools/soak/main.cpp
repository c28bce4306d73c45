// mw_soak: plays the game in the headless host with random input for a number of frames
// per seed and reports crashes, sanitizer findings, save-file faults, the scenes reached and
// the host's resident memory over the run. Usage: tools/soak/README.md.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/cmdline/CommandLine.h"
#include "tools/soak/SoakReport.h"
#include "tools/soak/SoakRun.h"
#include "tools/soak/SoakSeed.h"
#include "tools/soak/SoakStop.h"
#include "tools/soak/SoakTitle.h"
#include "tools/soak/SoakWorkFolder.h"
#include "tools/titlegen/Manifest.h"

namespace {

// A run with no frame for this long is a hang (a sanitizer build's slowest frame is well
// under a second); --hang-after sets another.
constexpr std::uint32_t kHangSeconds = 300;

struct Options {
    std::string host;
    std::string module;
    std::string title;
    std::string sharedAudio;
    std::string manifest;
    std::string work;
    std::uint32_t frames = 108000;
    std::vector<std::uint32_t> seeds = {1};
    std::uint32_t sampleEvery = 1000;
    std::uint32_t warmUp = 9000;
    std::set<std::uint32_t> expectScenes;
    bool drawAll = false;
    std::uint32_t restartEvery = 0; // 0: only when the title ends
    bool storySteps = false;
    std::uint32_t hangSeconds = kHangSeconds;
    bool help = false;
};

using cmdline::ParseU32;

// "3", "1,5,9" or "1-4".
bool ParseList(const std::string& text, std::vector<std::uint32_t>& out) {
    return cmdline::ParseNumberList(text, 10000u, out);
}

const char* const kUsage =
    "usage: mw_soak --host <mwhost> --module <title.so> (--manifest <file> | --title <folder>\n"
    "               --shared-audio <folder>) [--frames N] [--seeds 1,2 | 1-4] [--work <folder>]\n"
    "               [--sample N] [--warm-up N] [--expect-scenes 29,30] [--draw all]\n"
    "               [--restart-every N] [--story-steps on] [--hang-after S]\n";

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            o.help = true;
            return true;
        }
        // The value is the next word. Whether there is one is asked once the option is known,
        // so that an unknown one given last is told as unknown (a known one given last meets
        // an empty value first, and the parse fails all the same).
        const bool last = i + 1 >= argc;
        const std::string value = last ? std::string() : argv[i + 1];
        bool ok = true;
        std::vector<std::uint32_t> list;
        // An empty path names nothing; taken, it would read as the option not given.
        const bool empty = value.empty() && !last;
        if (option == "--host" || option == "--module" || option == "--manifest") {
            if (empty) return cmdline::EmptyPath(option, "file", error);
            std::string& path = option == "--host" ? o.host : option == "--module" ? o.module : o.manifest;
            path = value;
        } else if (option == "--title" || option == "--shared-audio" || option == "--work") {
            if (empty) return cmdline::EmptyPath(option, "folder", error);
            std::string& path = option == "--title" ? o.title : option == "--shared-audio" ? o.sharedAudio : o.work;
            path = value;
        } else if (option == "--frames") ok = ParseU32(value, o.frames) && o.frames > 0;
        else if (option == "--seeds") ok = ParseList(value, o.seeds);
        else if (option == "--sample") ok = ParseU32(value, o.sampleEvery) && o.sampleEvery > 0;
        else if (option == "--warm-up") ok = ParseU32(value, o.warmUp);
        else if (option == "--expect-scenes") {
            ok = ParseList(value, list);
            o.expectScenes.insert(list.begin(), list.end());
        } else if (option == "--restart-every") {
            ok = ParseU32(value, o.restartEvery);
        } else if (option == "--hang-after") {
            ok = ParseU32(value, o.hangSeconds) && o.hangSeconds > 0;
        } else if (option == "--story-steps") {
            ok = value == "on" || value == "off";
            o.storySteps = value == "on";
        } else if (option == "--draw") {
            ok = value == "all" || value == "captures";
            o.drawAll = value == "all";
        } else {
            return cmdline::UnknownOption(option, error);
        }
        if (last) return cmdline::MissingValue(option, error);
        ++i;
        if (!ok) return cmdline::BadValue(option, value, error);
    }
    if (o.host.empty() || o.module.empty()) error = "--host and --module are required";
    else if (o.manifest.empty() && o.title.empty()) error = "--manifest or --title is required";
    else if (!o.manifest.empty() && !(o.title.empty() && o.sharedAudio.empty()))
        error = "--manifest writes the title and its sounds: give it without --title and --shared-audio";
    else if (o.manifest.empty() && o.sharedAudio.empty()) error = "--title needs --shared-audio";
    return error.empty();
}

namespace fs = std::filesystem;

class Soak {
public:
    explicit Soak(const Options& options) : m_o(options) {
        m_work.given = options.work;
        m_play.host.host = options.host;
        m_play.host.module = options.module;
        m_play.host.memoryEvery = options.sampleEvery;
        m_play.host.drawAll = options.drawAll;
        m_play.host.hangSeconds = options.hangSeconds;
        m_play.frames = options.frames;
        m_play.restartEvery = options.restartEvery;
        m_play.storySteps = options.storySteps;
    }

    int Main() {
        if (!Prepare()) return CannotGoOn();
        for (std::uint32_t seed : m_o.seeds) {
            if (soak::StopSignal() != 0 || !soak::ReportLoss().empty()) break;
            if (!soak::PlaySeed(m_play, seed, m_runs, m_scenes)) {
                unlink(m_play.host.progressPipe.c_str());
                return CannotGoOn();
            }
        }
        return soak::SayLoss(Report(), m_work.path, !m_runs.empty());
    }

private:
    // The soak's start: what can refuse the command line does before the work folder is
    // made; the folder is then taken and named, cleared of an earlier soak's files, and given
    // the title and the progress pipe. False when the soak cannot go on; true at a stop too,
    // the report following.
    bool Prepare() {
        titlegen::Manifest manifest;
        std::string error;
        if (!m_o.manifest.empty() && !titlegen::ReadManifestFile(m_o.manifest, manifest, error)) {
            std::fprintf(stderr, "mw_soak: placeholder title: %s\n", error.c_str());
            return false;
        }
        if (!SetUpWorkFolder()) return false;
        std::string& title = m_play.host.title;
        std::string& shared = m_play.host.sharedAudio;
        title = m_o.title;
        shared = m_o.sharedAudio;
        if (!m_o.manifest.empty()) {
            const soak::Written written = soak::WritePlaceholderTitle(manifest, m_work.path, title, shared);
            // Stopped while it was written, the soak goes on to its report.
            if (written != soak::Written::Whole) return written == soak::Written::Stopped;
        }
        m_play.packageId = cmdline::TitlePackageId(title);
        return soak::MakeProgressPipe(m_work.path, m_play.host.progressPipe);
    }

    // The work folder taken, named in the first line, and cleared of an earlier soak's files.
    bool SetUpWorkFolder() {
        std::vector<fs::path> earlier;
        const std::vector<soak::NamedPath> named = {
            {"--host", &m_o.host},               {"--module", &m_o.module},     {"--title", &m_o.title},
            {"--shared-audio", &m_o.sharedAudio}, {"--manifest", &m_o.manifest}};
        if (!soak::TakeWorkFolder(m_work, !m_o.manifest.empty(), named, earlier)) return false;
        m_play.work = m_work.path;
        // Said at once, and on its way to a file too: a soak stopped by any means, kill -9
        // included, leaves the folder named in its output.
        std::printf("mw_soak: %u frames for each of %zu seeds, work folder %s\n", m_o.frames, m_o.seeds.size(),
                    m_work.path.c_str());
        // A report that cannot be written (a full disk, /dev/full) refuses the soak before it
        // removes or writes anything.
        return soak::FlushReport() && soak::RemoveEarlierSoak(m_work.given, earlier);
    }

    // A soak that cannot go on ends with status 2, its work folder cleared (SoakWorkFolder.h).
    int CannotGoOn() {
        soak::ClearWhenCannotGoOn(m_work, !m_runs.empty());
        return soak::SayLoss(2, m_work.path, !m_runs.empty());
    }

    int Report() {
        const bool failed = soak::ReportFigures(m_runs, m_scenes, m_o.seeds.size(), m_o.warmUp, m_o.expectScenes);
        const std::string& fifo = m_play.host.progressPipe;
        if (!fifo.empty()) unlink(fifo.c_str());
        // A folder of its own is kept when something is to be looked at, at a stop too; it is
        // then the last line said. A report that was lost leaves the runs' files as the only
        // account of what was played.
        soak::FlushReport();
        soak::ClearAtTheEnd(m_work, failed || soak::LostWithRuns(!m_runs.empty()));
        return failed ? 1 : 0;
    }

    const Options& m_o;
    soak::SeedPlay m_play;
    soak::WorkFolder m_work;
    std::vector<soak::Run> m_runs;
    soak::ScenesReached m_scenes;
};

} // namespace

int main(int argc, char** argv) {
    // A file past `ulimit -f` is a write that fails, said with its cause as any other, not
    // an end by SIGXFSZ with no report; the title writer and the hosts inherit it.
    cmdline::FailWritesPastTheSizeLimit();
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) return cmdline::RefuseCommandLine("mw_soak", error, kUsage, 2);
    if (options.help) {
        std::fputs(kUsage, stdout);
        return cmdline::EndStdout("mw_soak") ? 0 : 2;
    }
    // A title that is not there would play with every asset missing, run after run; a host
    // or module that is not there would fail every run, its reason only in the run's output.
    if (!cmdline::CheckFile("--host", options.host, true, error) ||
        !cmdline::CheckFile("--module", options.module, false, error) ||
        (options.manifest.empty() && !cmdline::CheckTitleFolders(options.title, options.sharedAudio, error)) ||
        !cmdline::CheckFolderToMake("--work", options.work, error)) {
        std::fprintf(stderr, "mw_soak: %s\n", error.c_str());
        return 2;
    }
    soak::CatchStopSignals();
    return soak::EndSoak(Soak(options).Main());
}
