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

} // namespace

void WriteDebugLine(const char* line, bool toTerminal) {
    if (line == nullptr) return;
    std::string text(line);
    if (text.empty() || text.back() != '\n') text.push_back('\n');

    std::lock_guard<std::mutex> lock(OutputMutex());
    if (toTerminal) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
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
