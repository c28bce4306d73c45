#include "host/HostRunner.h"

#include <cstdio>
#include <vector>

#include "host/ModuleLoader.h"
#include "host/PngWriter.h"
#include "platform/DeviceProfile.h"
#include "platform/app/AllocOverideEnable.h"
#include "platform/app/CAppManager.h"
#include "platform/display/Display.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputService.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/kernel/CKernelKiv.h"
#include "platform/kernel/ManualClock.h"

namespace host {

namespace {

std::string LastPathPart(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const std::size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

} // namespace

void HostRunner::FillProfile() const {
    platform::ResetProfile();
    platform::DeviceProfile& profile = platform::Profile();
    profile.titlePath = WithoutTrailingSlash(m_options.titlePath);
    profile.dataRoot = WithoutTrailingSlash(m_options.dataPath);
    profile.playerId = m_options.playerId;
    profile.cheatsEnabled = m_options.cheats;
    profile.screenWidth = m_options.width;
    profile.screenHeight = m_options.height;
    profile.backend = m_options.headless ? platform::Backend::Headless : platform::Backend::Window;
}

bool HostRunner::SaveCapture(std::uint32_t frame) {
    std::vector<std::uint8_t> rgba;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    // The frame as it was presented; a frame that was not swapped is read as it stands.
    if (!platform::display::TakeCapture(rgba, width, height) &&
        !platform::display::ReadPixels(rgba, width, height)) {
        std::fprintf(stderr, "mwhost: frame %u: no display to capture\n", frame);
        return false;
    }
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%04u.png", frame);
    const std::string path = m_options.captureDir + name;
    if (!WritePng(path, width, height, rgba)) {
        std::fprintf(stderr, "mwhost: frame %u: cannot write %s\n", frame, path.c_str());
        return false;
    }
    return true;
}

int HostRunner::Run() {
    FillProfile();
    platform::display::SetWindowCaption(
        m_options.titlePath.empty() ? "mwhost" : LastPathPart(m_options.titlePath).c_str());
    CAppManager::Destroy();
    platform::ResetAllocOverideEnableCount();
    if (m_options.headless) platform::SetClock(0);

    std::string error;
    platform::input::InputScript script;
    if (!m_options.inputScriptPath.empty() && !script.Load(m_options.inputScriptPath, error)) {
        std::fprintf(stderr, "mwhost: %s\n", error.c_str());
        return kSetupFailed;
    }
    platform::input::ScriptPlayer player(script);
    platform::input::Start();
    platform::input::Reset();

    ModuleLoader module;
    if (!module.Load(m_options.modulePath, error)) {
        std::fprintf(stderr, "mwhost: cannot load %s: %s\n", m_options.modulePath.c_str(), error.c_str());
        return kSetupFailed;
    }
    boost::shared_ptr<CAppInterface> app = module.CreateApp();
    if (!app) {
        std::fprintf(stderr, "mwhost: %s: CreateApp made no application\n", m_options.modulePath.c_str());
        return kSetupFailed;
    }

    const Vornak::Tavi::CKernelKiv kernel;
    app->Enter();

    bool suspended = false;
    std::uint32_t updates = 0;
    const char* ending = "frame count reached";
    std::uint32_t frame = 1;
    for (; m_options.frames == 0 || frame <= m_options.frames; ++frame) {
        const std::uint32_t frameStart = kernel.GetElapsedTimeAsMSecs();

        const platform::display::WindowEvents events = platform::display::PumpEvents();
        if (events.closeRequested) {
            ending = "window closed";
            break;
        }
        std::vector<bool> wanted; // suspend (true) and resume (false) requests, in order
        if (events.focusLost) wanted.push_back(true);
        if (events.focusGained) wanted.push_back(false);
        if (events.suspendKey) wanted.push_back(!suspended);
        for (platform::input::ScriptEvent::Kind kind : player.Step(frame)) {
            wanted.push_back(kind == platform::input::ScriptEvent::kSuspend);
        }
        for (bool suspend : wanted) {
            if (suspend == suspended) continue;
            suspended = suspend;
            if (suspended) {
                app->Suspend();
            } else {
                app->Resume();
            }
        }

        const bool capture = m_options.captureFrames.count(frame) != 0;
        if (!suspended) {
            if (capture) platform::display::RequestCapture();
            app->Update();
            ++updates;
            if (capture && !SaveCapture(frame)) m_bCaptureFailed = true;
        } else if (capture) {
            std::fprintf(stderr, "mwhost: frame %u: suspended, nothing drawn to capture\n", frame);
            m_bCaptureFailed = true;
        }

        if (CAppManager::Instance()->IsPopRequested()) {
            ending = "the title popped itself";
            break;
        }

        // Frame n ends at n x 1000 / fps ms after the start.
        const std::uint32_t frameEnd = static_cast<std::uint32_t>(
            static_cast<std::uint64_t>(frame) * 1000u / m_options.fps);
        const std::uint32_t period = 1000u / m_options.fps;
        if (m_options.headless) {
            const std::uint32_t now = kernel.GetElapsedTimeAsMSecs();
            if (static_cast<std::int32_t>(frameEnd - now) > 0) platform::SetClock(frameEnd);
        } else {
            const std::uint32_t spent = kernel.GetElapsedTimeAsMSecs() - frameStart;
            if (spent < period) kernel.TaskSleep(period - spent);
        }
    }
    app->Exit();
    app.reset();
    module.Unload();
    std::fprintf(stderr, "mwhost: %u updates, %s\n", updates, ending);
    if (platform::AllocOverideEnableCount() == 0) {
        std::fprintf(stderr, "mwhost: note: the title never called AllocOverideEnable\n");
    }
    CAppManager::Destroy();
    platform::input::Reset();
    platform::input::Stop();
    if (m_options.headless) platform::UseManualClock(false);
    return m_bCaptureFailed ? kCaptureFailed : kOk;
}

} // namespace host
