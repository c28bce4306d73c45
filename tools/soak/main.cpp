// mw_soak: plays the game in the headless host with random input for a number of frames
// per seed and reports crashes, sanitizer findings, save-file faults, the scenes reached and
// the host's resident memory over the run. Usage: tools/soak/README.md.
#include <signal.h>
#include <sys/stat.h>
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
        if (!Prepare()) return SayLoss(CannotGoOn());
        for (std::uint32_t seed : m_o.seeds) {
            if (soak::StopSignal() != 0 || !soak::ReportLoss().empty()) break;
            if (!soak::PlaySeed(m_play, seed, m_runs, m_scenes)) {
                unlink(m_play.host.progressPipe.c_str());
                return SayLoss(CannotGoOn());
            }
        }
        return SayLoss(Report());
    }

private:
    bool Prepare() {
        // Everything that can refuse the command line does before the work folder is made.
        titlegen::Manifest manifest;
        std::string error;
        if (!m_o.manifest.empty() && !titlegen::ReadManifestFile(m_o.manifest, manifest, error)) {
            std::fprintf(stderr, "mw_soak: placeholder title: %s\n", error.c_str());
            return false;
        }
        std::string& work = m_play.work;
        if (!soak::MakeWorkFolder(m_o.work, work, m_made)) return false;
        // Held until the soak ends, before anything in the folder is looked at: a second
        // soak there would remove this one's files and play in them.
        if (cmdline::HoldFolder(work, "soak", m_lock, error) != cmdline::Hold::Held) {
            std::fprintf(stderr, "mw_soak: --work %s: %s\n", work.c_str(), error.c_str());
            return false;
        }
        std::vector<fs::path> earlier;
        const std::vector<soak::NamedPath> named = {
            {"--host", &m_o.host},               {"--module", &m_o.module},     {"--title", &m_o.title},
            {"--shared-audio", &m_o.sharedAudio}, {"--manifest", &m_o.manifest}};
        // Judged whole before anything goes: a soak that could not clear or write the folder
        // would be refused with part of the earlier soak already removed.
        if (!m_o.work.empty() && (!soak::EarlierSoak(m_o.work, !m_o.manifest.empty(), named, earlier, error) ||
                                  !soak::MayClear(m_o.work, earlier, error))) {
            std::fprintf(stderr, "mw_soak: --work %s: %s\n", m_o.work.c_str(), error.c_str());
            return false;
        }
        // Said at once, and on its way to a file too: a soak stopped by any means, kill -9
        // included, leaves the folder named in its output.
        std::printf("mw_soak: %u frames for each of %zu seeds, work folder %s\n", m_o.frames, m_o.seeds.size(),
                    work.c_str());
        // A report that cannot be written (a full disk, /dev/full) refuses the soak before it
        // removes or writes anything.
        if (!soak::FlushReport()) return false;
        if (!soak::RemoveEarlierSoak(m_o.work, earlier)) return false;
        std::string& title = m_play.host.title;
        std::string& shared = m_play.host.sharedAudio;
        title = m_o.title;
        shared = m_o.sharedAudio;
        if (!m_o.manifest.empty()) {
            title = work + "/placeholder/Title";
            shared = work + "/placeholder/Shared";
            switch (soak::WritePlaceholderTitle(manifest, title, shared, error)) {
            case soak::Written::Whole:
                break;
            case soak::Written::Failed:
                std::fprintf(stderr, "mw_soak: placeholder title: %s\n", error.c_str());
                ClearHalfTitle();
                return false;
            case soak::Written::Stopped:
                // The report follows.
                ClearHalfTitle();
                return true;
            }
        }
        m_play.packageId = cmdline::TitlePackageId(title);
        std::string& fifo = m_play.host.progressPipe;
        fifo = work + "/progress.fifo";
        unlink(fifo.c_str());
        if (mkfifo(fifo.c_str(), 0600) != 0) {
            std::perror("mw_soak: progress pipe");
            return false;
        }
        return true;
    }

    // Half a title is no title: what its writer wrote goes, however the writing ended.
    void ClearHalfTitle() {
        const std::string placeholder = m_play.work + "/placeholder";
        std::error_code ec;
        fs::remove_all(placeholder, ec);
        if (ec)
            std::fprintf(stderr, "mw_soak: placeholder title: %s could not be removed (%s)\n", placeholder.c_str(),
                         ec.message().c_str());
    }

    // A soak that cannot go on ends with status 2. A folder of its own goes while nothing in
    // it is worth a look (no run played: a half title is no title), else it is kept and
    // named last, as at the end; a folder given stays.
    int CannotGoOn() {
        // A folder given that it made, held and left empty goes as it came (one a second soak
        // holds is that one's).
        if (!m_o.work.empty() && m_lock >= 0) cmdline::RemoveMade(m_made);
        if (!m_o.work.empty() || m_play.work.empty()) return 2;
        if (!m_runs.empty()) {
            std::printf("runs kept in %s\n", m_play.work.c_str());
            return 2;
        }
        std::error_code ec;
        fs::remove_all(m_play.work, ec);
        if (ec)
            std::fprintf(stderr, "mw_soak: %s could not be removed (%s)\n", m_play.work.c_str(), ec.message().c_str());
        return 2;
    }

    int Report() {
        const bool failed = soak::ReportFigures(m_runs, m_scenes, m_o.seeds.size(), m_o.warmUp, m_o.expectScenes);
        const std::string& fifo = m_play.host.progressPipe;
        if (!fifo.empty()) unlink(fifo.c_str());
        // A folder of its own is kept when something is to be looked at, at a stop too; it is
        // then the last line said. A report that was lost leaves the runs' files as the only
        // account of what was played.
        soak::FlushReport();
        if (m_o.work.empty() && !failed && !LostWithRuns()) {
            std::error_code ignored;
            fs::remove_all(m_play.work, ignored);
        } else {
            std::printf("runs kept in %s\n", m_play.work.c_str());
        }
        return failed ? 1 : 0;
    }

    // Whether the report was lost after runs played, when no reader's going away stopped the
    // soak (that stop is the user's, as a Ctrl-C is).
    bool LostWithRuns() const {
        return !soak::ReportLoss().empty() && soak::StopSignal() != SIGPIPE && !m_runs.empty();
    }

    // A lost report is said last, on stderr, with the folder that holds the runs' files, and
    // the soak ends with status 2: it cannot tell what it found.
    int SayLoss(int status) {
        soak::FlushReport();
        if (soak::ReportLoss().empty() || soak::StopSignal() == SIGPIPE) return status;
        std::fprintf(stderr, "mw_soak: cannot write the report to standard output (%s)%s\n",
                     soak::ReportLoss().c_str(), LostWithRuns() ? ("; runs kept in " + m_play.work).c_str() : "");
        return 2;
    }

    const Options& m_o;
    soak::SeedPlay m_play;
    int m_lock = -1; // the work folder's lock, held open until the soak ends
    std::vector<std::string> m_made; // the folders made for a --work given
    std::vector<soak::Run> m_runs;
    soak::ScenesReached m_scenes;
};

} // namespace

int main(int argc, char** argv) {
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
