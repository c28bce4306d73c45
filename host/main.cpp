// mwhost: the desktop stand-in for the tablet's application host.
#include <cstdio>
#include <string>

#include "host/HostOptions.h"
#include "host/HostRunner.h"

int main(int argc, char** argv) {
    host::HostOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error)) {
        std::fprintf(stderr, "mwhost: %s\n%s", error.c_str(), host::HostOptions::Usage());
        return host::HostRunner::kSetupFailed;
    }
    if (options.help) {
        std::fputs(host::HostOptions::Usage(), stdout);
        return 0;
    }
    host::HostRunner runner(options);
    return runner.Run();
}
