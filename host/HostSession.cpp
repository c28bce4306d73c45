#include "host/HostSession.h"

#include <vector>

#include "platform/DeviceProfile.h"
#include "platform/app/AllocOverideEnable.h"
#include "platform/app/CAppManager.h"
#include "platform/debug/DebugSink.h"
#include "platform/display/Display.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputService.h"
#include "platform/kernel/ManualClock.h"
#include "tools/cmdline/CommandLine.h"

namespace host {

namespace {

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string LastPathPart(const std::string& path) {
    const std::string p = WithoutTrailingSlash(path);
    const std::size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Keeps the debug lines written while it is installed.
class DebugLines {
public:
    DebugLines() : m_previous(platform::SetDebugSink({&DebugLines::Take, this})) {}
    ~DebugLines() { platform::SetDebugSink(m_previous); }
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    const std::vector<std::string>& Lines() const { return m_lines; }
    std::string Last() const { return m_lines.empty() ? std::string() : m_lines.back(); }

private:
    static void Take(void* self, const char* line) {
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        static_cast<DebugLines*>(self)->m_lines.push_back(text);
    }

    platform::DebugSink m_previous;
    std::vector<std::string> m_lines;
};

} // namespace

HostSession::HostSession(const HostOptions& options) : m_options(options) {
    FillProfile();
    platform::display::SetWindowCaption(
        m_options.titlePath.empty() ? "mwhost" : LastPathPart(m_options.titlePath).c_str());
    platform::display::SetWindowScale(m_options.scale);
    CAppManager::Destroy();
    platform::ResetAllocOverideEnableCount();
    if (m_options.UsesManualClock()) platform::SetClock(0);
    // The title seeds its random numbers from the time of day: pinned, the same seed
    // gives the same draws, and with the manual clock the same dates.
    if (m_options.seedGiven || m_options.UsesManualClock()) {
        platform::PinCalendarClock(m_options.seedGiven ? m_options.seed : HostOptions::kHeadlessSeed);
    }
    platform::input::Start();
    platform::input::Reset();
}

HostSession::~HostSession() {
    ReleaseTitle();
    LetGoOfDisplay();
    CAppManager::Destroy();
    platform::input::Reset();
    platform::input::Stop();
    if (m_options.UsesManualClock()) platform::UseManualClock(false);
    platform::UseRealCalendarClock();
}

void HostSession::FillProfile() const {
    platform::ResetProfile();
    platform::DeviceProfile& profile = platform::Profile();
    profile.titlePath = WithoutTrailingSlash(m_options.titlePath);
    profile.dataRoot = WithoutTrailingSlash(m_options.dataPath);
    profile.sharedAudioPath = WithoutTrailingSlash(m_options.sharedAudioPath);
    // The soak finds the save by the same rule (tools/cmdline).
    profile.packageId = cmdline::TitlePackageId(profile.titlePath);
    profile.playerId = m_options.playerId;
    profile.cheatsEnabled = m_options.cheats;
    profile.screenWidth = m_options.width;
    profile.screenHeight = m_options.height;
    for (const std::string& pack : m_options.contentPacks) profile.contentPacks.push_back(WithoutTrailingSlash(pack));
    profile.backend = m_options.headless ? platform::Backend::Headless : platform::Backend::Window;
}

bool HostSession::LoadScript(std::string& error) {
    if (m_options.inputScriptPath.empty()) return true;
    platform::input::InputScript script;
    if (!script.Load(m_options.inputScriptPath, error)) return false;
    m_script = platform::input::ScriptPlayer(script);
    // In the window the script's presses and touches take the way a person's would:
    // the window's events, at window pixels, read back through the window's scale.
    if (!m_options.headless) m_script.PlayThroughWindow();
    return true;
}

bool HostSession::OpenDisplay(std::string& error) {
    DebugLines lines;
    // A failure is said in one line with the backend's reason in it; the backend's own
    // lines then reach the debug log only.
    platform::HoldTerminalLines();
    m_displayHeld = platform::display::Open(m_options.width, m_options.height);
    platform::EndTerminalHold(m_displayHeld);
    if (m_displayHeld) return true;
    // The backend's own line says why; the others only that it failed.
    std::string why;
    for (const std::string& line : lines.Lines()) {
        const std::string mark = "display: ";
        if (line.compare(0, mark.size(), mark) != 0) continue;
        why = line.substr(mark.size());
        break;
    }
    if (m_options.headless) {
        error = "cannot make the headless drawing surface" + (why.empty() ? std::string() : ": " + why);
    } else {
        error = "cannot open the window" + (why.empty() ? std::string() : ": " + why) +
                "; --headless plays without one";
    }
    return false;
}

void HostSession::LetGoOfDisplay() {
    if (!m_displayHeld) return;
    m_displayHeld = false;
    platform::display::Close();
}

bool HostSession::LoadTitle(std::string& error) {
    if (!m_module.Load(m_options.modulePath, error)) {
        error = "cannot load " + m_options.modulePath + ": " + error;
        return false;
    }
    std::string why;
    {
        // A module that cannot make its application says why on its debug output.
        DebugLines lines;
        m_app = m_module.CreateApp();
        why = lines.Last();
    }
    if (!m_app) {
        error = m_options.modulePath + ": CreateApp made no application" + (why.empty() ? "" : " (" + why + ")");
        return false;
    }
    return true;
}

void HostSession::ReleaseTitle() {
    // The object's code lives in the module.
    m_app.reset();
    m_module.Unload();
}

} // namespace host
