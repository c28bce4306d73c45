#include "host/HostRunner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include <unistd.h>

#include "host/HostSession.h"
#include "host/PngWriter.h"
#include "host/SceneMemory.h"
#include "tools/cmdline/CommandLine.h"
#include "tools/cmdline/WriteWhole.h"
#include "platform/app/AllocOverideEnable.h"
#include "platform/app/CAppManager.h"
#include "platform/audio/Audio.h"
#include "platform/display/Display.h"
#include "platform/kernel/CKernelKiv.h"
#include "platform/kernel/ManualClock.h"

namespace host {

HostRunner::~HostRunner() {
    if (m_hashesFd >= 0) ::close(m_hashesFd);
}

std::uint64_t HostRunner::HashFrame(std::uint16_t width, std::uint16_t height, const std::vector<std::uint8_t>& rgba) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    add(static_cast<std::uint8_t>(width));
    add(static_cast<std::uint8_t>(width >> 8));
    add(static_cast<std::uint8_t>(height));
    add(static_cast<std::uint8_t>(height >> 8));
    for (std::uint8_t byte : rgba) add(byte);
    return hash;
}

int HostRunner::OpenHashes(const std::string& path, std::string& error) {
    int fd = -1;
    int err = 0;
    switch (cmdline::OpenFileToFill(path, fd, err)) {
    case cmdline::Hold::Held:
        return fd;
    case cmdline::Hold::InUse:
        error = "--frame-hashes " + path + ": another host is writing it";
        return -1;
    case cmdline::Hold::Failed:
        break;
    }
    error = "cannot write " + path + " (" + std::strerror(err) + ")";
    return -1;
}

int HostRunner::Run() {
    HostSession session(m_options);
    std::string error;
    // The script is read before the hashes file is emptied: a run refused for its script
    // leaves the hashes of the run before as they were.
    if (!session.LoadScript(error)) {
        std::fprintf(stderr, "mwhost: %s\n", error.c_str());
        return kSetupFailed;
    }
    if (!session.LoadTitle(error)) {
        std::fprintf(stderr, "mwhost: %s\n", error.c_str());
        return kSetupFailed;
    }
    // A run with nothing to draw on plays nothing: refused before the hashes file is
    // emptied and the title starts. Opened once the module is loaded, as the title itself
    // would open it: the GL driver loaded before the module kept blocks the leak checker
    // finds lost when the module goes.
    if (!session.OpenDisplay(error)) {
        std::fprintf(stderr, "mwhost: %s\n", error.c_str());
        return kSetupFailed;
    }
    if (!m_options.frameHashesPath.empty()) {
        m_hashesFd = OpenHashes(m_options.frameHashesPath, error);
        if (m_hashesFd < 0) {
            std::fprintf(stderr, "mwhost: %s\n", error.c_str());
            return kSetupFailed;
        }
    }
    if (!CallTitle("Enter", 0, [&] { session.App().Enter(); })) return kTitleFailed;
    // The title holds the surface it opened in Enter; one it opens later is its own.
    session.LetGoOfDisplay();
    NoteSound();

    const Vornak::Tavi::CKernelKiv kernel;
    std::uint32_t frame = 1;
    for (; m_options.frames == 0 || frame <= m_options.frames; ++frame) {
        const std::uint32_t frameStart = kernel.GetElapsedTimeAsMSecs();
        if (!StepFrame(session, frame)) break;
        Pace(frame, frameStart);
    }
    if (m_bTitleFailed) return kTitleFailed;
    if (!CallTitle("Exit", frame, [&] { session.App().Exit(); })) return kTitleFailed;
    session.ReleaseTitle();
    if (m_hashesFd >= 0) {
        const int hashes = m_hashesFd;
        m_hashesFd = -1;
        if (::close(hashes) != 0) HashesNotWritten(0, errno);
    }
    ReportEnd();
    return m_bCaptureFailed ? kCaptureFailed : kOk;
}

bool HostRunner::CallTitle(const char* what, std::uint32_t frame, const std::function<void()>& call) {
    // The title is foreign code: whatever it throws stops the run, never the host.
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mwhost: frame %u: the title's %s threw: %s\n", frame, what, e.what());
    } catch (...) {
        std::fprintf(stderr, "mwhost: frame %u: the title's %s threw something that is not a std::exception\n",
                     frame, what);
    }
    m_bTitleFailed = true;
    m_ending = "the title failed";
    return false;
}

void HostRunner::ApplySuspend(HostSession& session, bool suspend, std::uint32_t frame) {
    if (suspend == m_bSuspended) return;
    m_bSuspended = suspend;
    if (suspend) {
        CallTitle("Suspend", frame, [&] { session.App().Suspend(); });
    } else {
        CallTitle("Resume", frame, [&] { session.App().Resume(); });
    }
}

bool HostRunner::StepFrame(HostSession& session, std::uint32_t frame) {
    // A stop (Ctrl-C, SIGTERM, a hangup) ends the run as the window's closing does: the
    // title exits and keeps its play; the program then ends by the signal.
    if (m_stop && *m_stop != 0) {
        m_stopEnding = std::string("stopped by ") + cmdline::StopName(*m_stop);
        m_ending = m_stopEnding.c_str();
        return false;
    }
    if (m_bHashesReaderLeft) {
        m_ending = "the frame hashes' reader left";
        return false;
    }
    // The script first: in the window its input goes into the event queue pumped next.
    const std::vector<platform::input::ScriptEvent::Kind> scripted = session.Script().Step(frame);
    const platform::display::WindowEvents events = platform::display::PumpEvents();
    if (events.closeRequested) {
        m_ending = "window closed";
        return false;
    }
    std::vector<bool> wanted; // suspend (true) and resume (false) requests, in order
    if (events.focusLost) wanted.push_back(true);
    if (events.focusGained) wanted.push_back(false);
    if (events.suspendKey) wanted.push_back(!m_bSuspended);
    for (platform::input::ScriptEvent::Kind kind : scripted) {
        wanted.push_back(kind == platform::input::ScriptEvent::kSuspend);
    }
    for (bool suspend : wanted) {
        ApplySuspend(session, suspend, frame);
        if (m_bTitleFailed) return false;
    }

    const bool capture = m_options.captureFrames.count(frame) != 0;
    // Drawing is switched per frame before the update draws it (the display opens in Enter).
    const bool draw = !m_options.drawCapturesOnly || capture;
    if (m_options.drawCapturesOnly) platform::display::SetDrawing(draw);
    if (!m_bSuspended) {
        if (draw && (capture || m_hashesFd >= 0)) platform::display::RequestCapture();
        if (!CallTitle("Update", frame, [&] { session.App().Update(); })) return false;
        ++m_updates;
        if (!draw) {
            WriteHashLine(frame, "undrawn");
        } else if (capture || m_hashesFd >= 0) {
            std::vector<std::uint8_t> rgba;
            std::uint16_t width = 0;
            std::uint16_t height = 0;
            if (!GrabFrame(frame, rgba, width, height)) {
                m_bCaptureFailed = true;
                WriteHashLine(frame, "none");
            } else {
                if (capture && !SaveCapture(frame, rgba, width, height)) m_bCaptureFailed = true;
                char hash[20];
                std::snprintf(hash, sizeof hash, "%016llx",
                              static_cast<unsigned long long>(HashFrame(width, height, rgba)));
                WriteHashLine(frame, hash);
            }
        }
    } else {
        if (capture) {
            std::fprintf(stderr, "mwhost: frame %u: suspended, nothing drawn to capture\n", frame);
            m_bCaptureFailed = true;
        }
        WriteHashLine(frame, "suspended");
    }
    m_lastFrame = frame;
    if (m_options.memoryEvery != 0 && frame % m_options.memoryEvery == 0) WriteFrameMemory(frame);
    NoteSound();

    if (CAppManager::Instance()->IsPopRequested()) {
        m_ending = "the title popped itself";
        return false;
    }
    return true;
}

void HostRunner::Pace(std::uint32_t frame, std::uint32_t frameStart) const {
    const Vornak::Tavi::CKernelKiv kernel;
    if (m_options.UsesManualClock()) {
        // Frame n ends at n x 1000 / fps ms after the start.
        const std::uint32_t frameEnd =
            static_cast<std::uint32_t>(static_cast<std::uint64_t>(frame) * 1000u / m_options.fps);
        const std::uint32_t now = kernel.GetElapsedTimeAsMSecs();
        if (static_cast<std::int32_t>(frameEnd - now) > 0) platform::SetClock(frameEnd);
        // Every clip that ended by now is reported before the next frame, not whenever
        // the audio thread gets to it, so runs repeat exactly.
        platform::audio::Sync();
        return;
    }
    const std::uint32_t period = 1000u / m_options.fps;
    const std::uint32_t spent = kernel.GetElapsedTimeAsMSecs() - frameStart;
    if (spent < period) kernel.TaskSleep(period - spent);
}

void HostRunner::NoteSound() {
    if (m_bSoundNoted || !platform::audio::IsOpen()) return;
    m_bSoundNoted = true;
    // Without a sound device the audio service mixes to the clock and plays nothing; on
    // the manual clock that is asked for, and the option says so.
    if (!m_options.UsesManualClock() && std::strcmp(platform::audio::BackendName(), "window") != 0) {
        std::fprintf(stderr, "mwhost: no sound device, running silent\n");
    }
}

bool HostRunner::GrabFrame(std::uint32_t frame, std::vector<std::uint8_t>& rgba, std::uint16_t& width,
                           std::uint16_t& height) {
    // The frame as it was presented; a frame that was not swapped is read as it stands.
    if (!platform::display::TakeCapture(rgba, width, height) &&
        !platform::display::ReadPixels(rgba, width, height)) {
        std::fprintf(stderr, "mwhost: frame %u: no display to capture\n", frame);
        return false;
    }
    return true;
}

void HostRunner::WriteHashLine(std::uint32_t frame, const char* text) {
    if (m_hashesFd < 0) return;
    // Each frame's line goes out as the frame ends: a reader of a pipe (the soak) knows
    // every frame played, a host killed mid-run too.
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%u %s\n", frame, text);
    int err = 0;
    if (cmdline::WriteWhole(m_hashesFd, line, static_cast<std::size_t>(length), err)) {
        m_hashesKept += length;
        return;
    }
    if (err == EPIPE) {
        // A pipe whose reader left (`| head`, the soak gone) is its user's stop: the run ends
        // with this frame, the title keeping its play. The write raised SIGPIPE, which the
        // host takes as a stop and ends by; one ignored since the host started says the
        // write's failure instead.
        ::close(m_hashesFd);
        m_hashesFd = -1;
        if (m_stop && *m_stop != 0) return;
        m_bHashesReaderLeft = true;
        HashesNotWritten(frame, err);
        return;
    }
    // A line cut short reads as a wrong hash: the file keeps whole lines only.
    if (::ftruncate(m_hashesFd, m_hashesKept) != 0) {
        // A pipe or a device keeps what it took; its reader sees no newline.
    }
    ::close(m_hashesFd);
    m_hashesFd = -1;
    HashesNotWritten(frame, err);
}

void HostRunner::HashesNotWritten(std::uint32_t frame, int err) {
    // Said once, and the run plays on without them: a file cut short is no record of the run.
    const std::string at = frame != 0 ? "frame " + std::to_string(frame) + ": " : std::string();
    std::fprintf(stderr, "mwhost: %scannot write %s (%s); no more frame hashes are written\n", at.c_str(),
                 m_options.frameHashesPath.c_str(), std::strerror(err));
    m_bCaptureFailed = true;
}

bool HostRunner::SaveCapture(std::uint32_t frame, const std::vector<std::uint8_t>& rgba, std::uint16_t width,
                             std::uint16_t height) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%04u.png", frame);
    const std::string path = m_options.captureDir + name;
    int err = 0;
    if (!WritePng(path, width, height, rgba, err)) {
        std::fprintf(stderr, "mwhost: frame %u: cannot write %s (%s)\n", frame, path.c_str(), std::strerror(err));
        return false;
    }
    return true;
}

void HostRunner::ReportEnd() {
    std::fprintf(stderr, "mwhost: %u updates, %s\n", m_updates, m_ending);
    for (auto it = m_options.captureFrames.upper_bound(m_lastFrame); it != m_options.captureFrames.end(); ++it) {
        std::fprintf(stderr, "mwhost: frame %u: not reached, nothing to capture\n", *it);
        m_bCaptureFailed = true;
    }
    if (platform::AllocOverideEnableCount() == 0) {
        std::fprintf(stderr, "mwhost: note: the title never called AllocOverideEnable\n");
    }
}

} // namespace host
