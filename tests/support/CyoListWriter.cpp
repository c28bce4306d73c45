/*
 * Builds the curriculum lists text in memory, line by line through Line, and puts it on disk only
 * in WriteTo. An entry names no list, so it has to follow the three lines of its own.
 */
#include "tests/support/CyoListWriter.h"

#include <filesystem>
#include <fstream>

namespace testsupport {

CyoListWriter& CyoListWriter::List(std::uint32_t type, const std::string& id, std::uint32_t completion) {
    Line("List=" + std::to_string(type));
    Line("Id=" + id);
    return Line("Completion=" + std::to_string(completion));
}

CyoListWriter& CyoListWriter::Entry(const std::string& value, const std::string& audio, std::uint32_t status) {
    return Line("Entry=" + value + "|" + audio + "|" + std::to_string(status));
}

std::string CyoListWriter::WriteTo(const std::string& folder, const std::string& name) const {
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name;
    // Binary mode keeps each newline a single byte on Windows too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
    return path;
}

} // namespace testsupport
