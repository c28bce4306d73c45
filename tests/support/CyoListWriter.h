#ifndef TESTS_SUPPORT_CYOLISTWRITER_H
#define TESTS_SUPPORT_CYOLISTWRITER_H

#include <cstdint>
#include <string>

namespace testsupport {

// Writes the device's curriculum lists file ("Curriculum.txt" in the title folder, or a
// player's "CurriculumStatus.txt"): a "List=", "Id=" and "Completion=" line per list and
// an "Entry=value|audio|status" line per entry.
class CyoListWriter {
public:
    CyoListWriter& List(std::uint32_t type, const std::string& id, std::uint32_t completion);
    CyoListWriter& Entry(const std::string& value, const std::string& audio = std::string(), std::uint32_t status = 0);
    // Any text as one line (comments, damaged lines).
    CyoListWriter& Line(const std::string& text) { m_text += text + "\n"; return *this; }

    const std::string& Text() const { return m_text; }
    // Writes folder + "/" + name (creating the folder); returns the file's path.
    std::string WriteTo(const std::string& folder, const std::string& name = "Curriculum.txt") const;

private:
    std::string m_text;
};

} // namespace testsupport

#endif
