#ifndef TESTS_FRAMEWORK_LOG_LOGFOLDER_H
#define TESTS_FRAMEWORK_LOG_LOGFOLDER_H

#include <string>
#include <vector>

#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"

namespace logtest {

// A device profile with player 2 of the title "LP-TITLE-0001" whose data lives in a
// temporary folder, and the files the device's services keep there.
class LogFolder {
public:
    static const int kPlayer = 2;

    LogFolder();

    testsupport::ProfileScope& Profile() { return m_profile; }
    const std::string& Root() const { return m_dir.Path(); }
    // The current player's data folder.
    std::string PlayerFolder() const;
    // The lines of the current player's activity log, without their newlines; none when
    // there is no log.
    std::vector<std::string> LogLines() const;
    bool LogExists() const;
    // Whether anything at all was made in the data root.
    bool RootIsEmpty() const;

private:
    testsupport::ProfileScope m_profile;
    testsupport::TempDir m_dir;
};

} // namespace logtest

#endif
