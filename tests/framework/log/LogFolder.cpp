/*
 * Points the device profile at a temporary folder and reads back what was written there. Paths are
 * rebuilt from the profile on each call, so changing its player id also changes where the log is
 * looked for.
 */
#include "tests/framework/log/LogFolder.h"

#include <filesystem>

namespace logtest {

LogFolder::LogFolder() {
    m_profile->dataRoot = m_dir.Path();
    m_profile->packageId = "LP-TITLE-0001";
    m_profile->playerId = kPlayer;
}

std::string LogFolder::PlayerFolder() const {
    return Root() + "/" + std::to_string(m_profile->playerId) + "/" + m_profile->packageId;
}

std::vector<std::string> LogFolder::LogLines() const {
    const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(PlayerFolder() + "/ActivityLog.txt");
    std::vector<std::string> lines;
    std::string line;
    for (unsigned char c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // Marks an unfinished last line, so "A\nB" gives "A" and "B<no newline>" and cannot match
    // complete records.
    if (!line.empty()) lines.push_back(line + "<no newline>");
    return lines;
}

bool LogFolder::LogExists() const {
    return testsupport::FileExists(PlayerFolder() + "/ActivityLog.txt");
}

bool LogFolder::RootIsEmpty() const {
    return std::filesystem::is_empty(Root());
}

} // namespace logtest
