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
    std::unique_ptr<host::SceneMemory> sceneMemory;
    if (options.sceneMemory) sceneMemory = std::make_unique<host::SceneMemory>();
    host::HostRunner runner(options);
    return runner.Run();
}
