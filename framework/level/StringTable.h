#ifndef MWFW_STRINGTABLE_H
#define MWFW_STRINGTABLE_H

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace mwfw {

// The text lines of a level's "StringTable" chunks, by index. Each chunk's lines go in
// front of the lines already held.
class StringTable {
public:
    StringTable();
    ~StringTable();

    // Reads a "StringTable" body: name, id, line count, the rest of the count's line, then
    // the lines (carriage returns and line feeds removed, so CRLF files read like LF
    // files). A negative count or fewer lines than the count refuses the chunk and adds
    // nothing.
    bool Initialize(std::istream& stream);
    // The line at the index; an empty text past the end.
    const std::string& GetString(std::uint32_t index) const;
    std::size_t GetCount() const { return m_Lines.size(); }

private:
    std::vector<std::string> m_Lines;
};

} // namespace mwfw

#endif
