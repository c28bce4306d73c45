// mwhost: the desktop stand-in for the tablet's application host.
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/HostOptions.h"
#include "host/HostRunner.h"
#include "host/SceneMemory.h"
#include "tools/cmdline/CommandLine.h"

namespace {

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
    host::HostRunner runner(options);
    const int status = runner.Run();
    // Made only to be held: left empty (a run that could not start, a title that kept
    // nothing), it goes.
    cmdline::RemoveMade(made);
    return status;
}
