#ifndef TESTS_FRAMEWORK_CURRICULUM_CURRICULUMFOLDER_H
#define TESTS_FRAMEWORK_CURRICULUM_CURRICULUMFOLDER_H

#include <string>
#include <vector>

#include "tests/support/CyoListWriter.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"

namespace cyotest {

// A title folder and a data root in a temporary folder, player 2 of "LP-TITLE-0001" as
// the current player, and the engine's path registry made for them.
class CurriculumFolder {
public:
    static const int kPlayer = 2;

    CurriculumFolder();
    ~CurriculumFolder();

    testsupport::ProfileScope& Profile() { return m_profile; }
    // Makes player the current one (the path registry follows).
    void SetPlayer(int player);

    std::string TitleFolder() const { return m_dir / "Title"; }
    std::string DataRoot() const { return m_dir / "Data"; }
    std::string PlayerFolder() const;
    std::string ProgressPath() const { return PlayerFolder() + "/CYOData.bin"; }

    // The device's lists file of the title folder.
    void WriteLists(const testsupport::CyoListWriter& lists) const;
    // The lines of the current player's activity log, without newlines.
    std::vector<std::string> LogLines() const;

private:
    testsupport::ProfileScope m_profile;
    testsupport::TempDir m_dir;
};

} // namespace cyotest

#endif
