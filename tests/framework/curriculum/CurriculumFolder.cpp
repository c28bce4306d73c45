/*
 * Points the profile at a temporary title folder and data root, builds the engine's path registry
 * from it, and works out the player's paths from the same profile values.
 */
#include "tests/framework/curriculum/CurriculumFolder.h"

#include "engine/files/PathRegistry.h"

namespace cyotest {

CurriculumFolder::CurriculumFolder() {
    m_dir.MakeDir("Title");
    m_profile->titlePath = TitleFolder();
    m_profile->dataRoot = DataRoot();
    m_profile->packageId = "LP-TITLE-0001";
    SetPlayer(kPlayer);
}

CurriculumFolder::~CurriculumFolder() { mw::PathRegistry::Destroy(); }

void CurriculumFolder::SetPlayer(int player) {
    m_profile->playerId = player;
    // The registry is made anew after the player id is set, since one made earlier would still
    // serve the former player.
    mw::PathRegistry::Destroy();
    mw::PathRegistry::Create();
}

std::string CurriculumFolder::PlayerFolder() const {
    return DataRoot() + "/" + std::to_string(m_profile->playerId) + "/" + m_profile->packageId;
}

void CurriculumFolder::WriteLists(const testsupport::CyoListWriter& lists) const { lists.WriteTo(TitleFolder()); }

std::vector<std::string> CurriculumFolder::LogLines() const {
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
    // Keeps a last line that has no newline: "a\nb" gives two lines, "a\n" gives one.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace cyotest
