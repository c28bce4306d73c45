#include "platform/debug/CDebugKiv.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/DeviceProfile.h"
#include "platform/debug/DebugSink.h"

namespace Vornak {
namespace Tavi {

CDebugKiv::CDebugKiv(std::uint16_t module) : m_module(module), m_level(kDefaultDebugLevel) {}

void CDebugKiv::SetDebugLevel(std::uint16_t level) {
    m_level = level;
}

void CDebugKiv::DebugOut(std::uint16_t level, const char* line) const {
    if (level > m_level || line == nullptr) return;
    platform::WriteDebugLine(line, true);
}

} // namespace Tavi
} // namespace Vornak

namespace platform {

namespace {

// Keeps lines from different threads whole, on the terminal and in the log file.
std::mutex& OutputMutex() {
    static std::mutex s_mutex;
    return s_mutex;
}

// Called with OutputMutex held.
bool s_holding = false;
std::string s_held;

void ToTerminal(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

} // namespace

void HoldTerminalLines() {
    std::lock_guard<std::mutex> lock(OutputMutex());
    s_holding = true;
}

void EndTerminalHold(bool say) {
    std::lock_guard<std::mutex> lock(OutputMutex());
    if (say && !s_held.empty()) ToTerminal(s_held);
    s_held.clear();
    s_holding = false;
}

void WriteDebugLine(const char* line, bool toTerminal) {
    if (line == nullptr) return;
    std::string text(line);
    if (text.empty() || text.back() != '\n') text.push_back('\n');

    std::lock_guard<std::mutex> lock(OutputMutex());
    if (toTerminal && s_holding) {
        s_held += text;
    } else if (toTerminal) {
        ToTerminal(text);
    }
    const std::string& logPath = Profile().debugLogPath;
    if (!logPath.empty()) {
        // Opened per line, so the file is complete on disk whenever someone reads it.
        if (FILE* log = std::fopen(logPath.c_str(), "ae")) {
            std::fwrite(text.data(), 1, text.size(), log);
            std::fclose(log);
        }
    }
    SendToDebugSink(text.c_str());
}

} // namespace platform
