#ifndef HOST_HOSTRUNNER_H
#define HOST_HOSTRUNNER_H

#include <cstdint>
#include <string>

#include "host/HostOptions.h"

namespace host {

// Drives one title: fills the device profile, loads the module, Enter, one Update per
// frame with the window's events pumped and the input script's commands for the frame
// applied first, Suspend/Resume on focus, F9 or the script, and Exit when the title
// pops itself, the window closes or the frame count is reached.
// Headless runs use the manual clock, which every frame moves to frame x 1000 / fps ms,
// so a run of a given number of frames is the same every time.
class HostRunner {
public:
    enum ExitCode { kOk = 0, kSetupFailed = 1, kCaptureFailed = 2 };

    explicit HostRunner(const HostOptions& options) : m_options(options) {}
    int Run();

private:
    void FillProfile() const;
    bool SaveCapture(std::uint32_t frame);

    const HostOptions& m_options;
    bool m_bCaptureFailed = false;
};

} // namespace host

#endif
