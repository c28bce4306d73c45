/*
 * Reads blocks of text lines from a level stream and serves them by index. Each block is parsed
 * completely before it is merged, so a refused one leaves the table unchanged.
 */
#include "framework/level/StringTable.h"

#include <algorithm>
#include <limits>

#include "engine/core/AutomationPrintf.h"
#include "engine/level/LevelStream.h"

namespace mwfw {

StringTable::StringTable() {}

StringTable::~StringTable() {}

bool StringTable::Initialize(std::istream& stream) {
    std::uint32_t id = 0;
    std::int32_t count = 0;
    // The name and id are read only to move past them; the count alone is used.
    if (!mw::LevelStream::SkipWord(stream) || !mw::LevelStream::ReadU32(stream, id) ||
        !mw::LevelStream::ReadS32(stream, count)) {
        return false;
    }
    if (count < 0) {
        mw::LevelStream::Refuse(stream, "negative string table line count");
        return false;
    }
    // Without this the first getline would return what is left of the count's own line.
    stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < count; ++i) {
        std::string line;
        if (!std::getline(stream, line)) {
            mw::LevelStream::Refuse(stream, "string table has fewer lines than its count");
            return false;
        }
        line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }),
                   line.end());
        lines.push_back(line);
    }
    // Inserting in front shifts older lines: with A and B held, a block holding C gives C, A, B,
    // and A moves from index 0 to 1.
    m_Lines.insert(m_Lines.begin(), lines.begin(), lines.end());
    return true;
}

const std::string& StringTable::GetString(std::uint32_t index) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string s_empty;
    if (index >= m_Lines.size()) {
        mw::AutomationPrintf("StringTable::GetString: index %u past the %u lines\n", static_cast<unsigned>(index),
                             static_cast<unsigned>(m_Lines.size()));
        return s_empty;
    }
    return m_Lines[index];
}

} // namespace mwfw
