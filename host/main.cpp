// mwhost: the desktop stand-in for the tablet's application host.
#include <signal.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/HostOptions.h"
#include "host/HostRunner.h"
#include "host/SceneMemory.h"
#include "tools/cmdline/CommandLine.h"

namespace {

// The stop asked (Ctrl-C, SIGTERM, SIGHUP), 0 while none is.
volatile sig_atomic_t g_stop = 0;

extern "C" void OnStop(int signal) {
    if (g_stop == 0) {
        g_stop = signal;
        return;
    }
    // A second stop ends the host at once: the first waits for the frame going on, which a
    // write to a pipe no one reads can hold for ever.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// Whether two paths name one file that is there (by any name: a link too).
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return !a.empty() && !b.empty() && stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

int main(int argc, char** argv) {
    host::HostOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error)) {
        return cmdline::RefuseCommandLine("mwhost", error, host::HostOptions::Usage(), host::HostRunner::kSetupFailed);
    }
    if (options.help) {
        std::fputs(host::HostOptions::Usage(), stdout);
        return cmdline::EndStdout("mwhost") ? 0 : host::HostRunner::kSetupFailed;
    }
    // Before anything is opened or written: a folder that is not the title would play
    // with every asset missing and leave a player folder and a save behind; player data
    // that cannot be a folder would play and save nothing.
    if (!cmdline::CheckTitleFolders(options.titlePath, options.sharedAudioPath, error) ||
        !cmdline::CheckFolderToMake("--data", options.dataPath, error)) {
        std::fprintf(stderr, "mwhost: %s\n", error.c_str());
        return host::HostRunner::kSetupFailed;
    }
    // The hashes file is emptied as the run starts, before the script is read: the script
    // would be lost, and an empty one played.
    if (SameFile(options.frameHashesPath, options.inputScriptPath)) {
        std::fprintf(stderr, "mwhost: --frame-hashes %s: the --input script itself, which the run would write over\n",
                     options.frameHashesPath.c_str());
        return host::HostRunner::kSetupFailed;
    }
    // Held for the whole run, before anything is written (the frame hashes too): a second
    // host on these player folders would save over this one's play, each saying it kept it.
    // A folder that cannot be made, opened or locked is played on unheld: the title says
    // what it cannot save there.
    std::vector<std::string> made;
    int dataLock = -1;
    if (!options.dataPath.empty()) {
        made = cmdline::MakeFolder(options.dataPath);
        if (cmdline::HoldFolder(options.dataPath, "host or soak", dataLock, error) == cmdline::Hold::InUse) {
            std::fprintf(stderr, "mwhost: --data %s: %s\n", options.dataPath.c_str(), error.c_str());
            cmdline::RemoveMade(made);
            return host::HostRunner::kSetupFailed;
        }
    }
    std::unique_ptr<host::SceneMemory> sceneMemory;
    if (options.sceneMemory) sceneMemory = std::make_unique<host::SceneMemory>();
    // A stop ends the frame going on, then the title (which keeps its play), then the host
    // by the same signal, as a program that does not catch it ends, so that a script
    // running it stops too. One ignored when the host started stays ignored (nohup, a
    // script's background job).
    cmdline::CatchStops({SIGINT, SIGTERM, SIGHUP}, OnStop);
    host::HostRunner runner(options, &g_stop);
    const int status = runner.Run();
    // Made only to be held: left empty (a run that could not start, a title that kept
    // nothing), it goes.
    cmdline::RemoveMade(made);
    if (g_stop != 0) cmdline::EndBySignal(g_stop);
    return status;
}
