// mwhost: the desktop stand-in for the tablet's application host.
#include <cstdio>
#include <memory>
#include <string>

#include "host/HostOptions.h"
#include "host/HostRunner.h"
#include "host/SceneMemory.h"
#include "tools/cmdline/CommandLine.h"

int main(int argc, char** argv) {
    host::HostOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error)) {
        return cmdline::RefuseCommandLine("mwhost", error, host::HostOptions::Usage(), host::HostRunner::kSetupFailed);
    }
    if (options.help) {
        std::fputs(host::HostOptions::Usage(), stdout);
        return 0;
    }
    // Before anything is opened or written: a folder that is not the title would play
    // with every asset missing and leave a player folder and a save behind; player data
    // that cannot be a folder would play and save nothing.
    if (!cmdline::CheckTitleFolders(options.titlePath, options.sharedAudioPath, error) ||
        !cmdline::CheckFolderToMake("--data", options.dataPath, error)) {
        std::fprintf(stderr, "mwhost: %s\n", error.c_str());
        return host::HostRunner::kSetupFailed;
    }
    std::unique_ptr<host::SceneMemory> sceneMemory;
    if (options.sceneMemory) sceneMemory = std::make_unique<host::SceneMemory>();
    host::HostRunner runner(options);
    return runner.Run();
}
