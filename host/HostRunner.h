#ifndef HOST_HOSTRUNNER_H
#define HOST_HOSTRUNNER_H

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "host/HostOptions.h"

namespace host {

class HostSession;

// Drives one title: fills the device profile, loads the module, Enter, one Update per
// frame with the window's events pumped and the input script's commands for the frame
// applied first, Suspend/Resume on focus, F9 or the script, and Exit when the title
// pops itself, the window closes, the frame count is reached or a stop signal came (stop,
// set by the program's handler: the frame going on ends first).
// Headless runs (and window runs given --manual-clock) use the manual clock, which every
// frame moves to frame x 1000 / fps ms, so a run of a given number of frames is the same
// every time.
class HostRunner {
public:
    // What mwhost exits with (README, "Desktop host").
    enum ExitCode { kOk = 0, kSetupFailed = 1, kCaptureFailed = 2, kTitleFailed = 3 };

    explicit HostRunner(const HostOptions& options, const volatile std::sig_atomic_t* stop = nullptr)
        : m_options(options), m_stop(stop) {}
    ~HostRunner();
    HostRunner(const HostRunner&) = delete;
    HostRunner& operator=(const HostRunner&) = delete;
    int Run();

    // FNV-1a (64-bit) over the width and height (16-bit little-endian each) and the RGBA
    // bytes: the frame hash of --frame-hashes.
    static std::uint64_t HashFrame(std::uint16_t width, std::uint16_t height, const std::vector<std::uint8_t>& rgba);

private:
    // One frame: events, suspend and resume, the update and its capture. False when the
    // run ends here (m_ending says why).
    bool StepFrame(HostSession& session, std::uint32_t frame);
    void ApplySuspend(HostSession& session, bool suspend, std::uint32_t frame);
    // Waits (window) or moves the manual clock (headless) to the end of the frame.
    void Pace(std::uint32_t frame, std::uint32_t frameStart) const;
    // The frame just drawn, as captured at its swap or read as it stands.
    bool GrabFrame(std::uint32_t frame, std::vector<std::uint8_t>& rgba, std::uint16_t& width, std::uint16_t& height);
    bool SaveCapture(std::uint32_t frame, const std::vector<std::uint8_t>& rgba, std::uint16_t width,
                     std::uint16_t height);
    // The --frame-hashes file opened for this run and emptied, or -1 with error.
    static int OpenHashes(const std::string& path, std::string& error);
    // One line of the --frame-hashes file: the hash, or the word for a frame not drawn.
    void WriteHashLine(std::uint32_t frame, const char* text);
    // The --frame-hashes file could not take frame's line, or be closed (frame 0), for err:
    // said once, and the run fails.
    void HashesNotWritten(std::uint32_t frame, int err);
    // Calls into the title; an exception it lets out is reported and ends the run.
    bool CallTitle(const char* what, std::uint32_t frame, const std::function<void()>& call);
    // The summary line, and the capture frames the run never reached.
    void ReportEnd();
    // Once the title has opened the sound: one line when the window has no sound device.
    void NoteSound();

    const HostOptions& m_options;
    const volatile std::sig_atomic_t* m_stop; // the stop signal asked, 0 while none; may be null
    std::string m_stopEnding;                 // "stopped by SIGINT", once one came
    int m_hashesFd = -1;
    off_t m_hashesKept = 0; // bytes of whole lines in the --frame-hashes file
    bool m_bCaptureFailed = false;
    bool m_bTitleFailed = false;
    bool m_bSuspended = false;
    bool m_bSoundNoted = false;
    std::uint32_t m_updates = 0;
    std::uint32_t m_lastFrame = 0; // the last frame that ran to its end
    const char* m_ending = "frame count reached";
    bool m_bHashesReaderLeft = false; // the --frame-hashes pipe's reader left (SIGPIPE ignored)
};

} // namespace host

#endif
