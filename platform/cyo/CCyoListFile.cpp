/*
 * Turns a small text of "Key=value" lines into curriculum lists and back. Load fetches the bytes
 * and hands them to SetFromText, which checks size and encoding and then feeds a Parser line by
 * line; the Parser appends straight into m_Lists. A bad line is reported and left out while the
 * good ones around it are kept. Store replaces one list in memory, so a caller that loads first
 * and saves afterwards keeps the lists of other types.
 */
#include "platform/cyo/CCyoListFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string_view>
#include <sys/stat.h>

#include <glib.h>

#include "platform/atomic/AtomicFile.h"
#include "platform/debug/Report.h"
#include "platform/text/PlainText.h"

namespace Wyx {

namespace {

const char* const kBlanks = " \t";

void DebugLine(const std::string& line) { platform::ReportLine(line); }

// Lines and fields are looked at in place; only what is kept becomes a string.
std::string_view Trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return std::string_view();
    // A character that is not blank exists by now, so this search succeeds: "  a b " gives first 2
    // and last 4, hence the three characters "a b".
    const std::size_t last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

bool ParseU32(std::string_view text, std::uint32_t& value) { return platform::ParseU32(std::string(text), value); }

bool HasControlCharacter(std::string_view line) {
    for (char c : line) {
        // Bytes of multi-byte UTF-8 characters are 0x80 and up; where char is signed they would be
        // negative and pass for control characters without this cast.
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7F) return true;
    }
    return false;
}

// Reads the lists line by line; every refusal goes through Fail.
class Parser {
public:
    Parser(const std::string& source, std::vector<CyoList>& lists) : m_source(source), m_lists(lists) {}

    void Line(std::string_view line, std::size_t number) {
        m_number = number;
        // Files with CRLF line ends leave one '\r' here, which the control character check would
        // otherwise refuse.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') return;
        if (HasControlCharacter(trimmed)) return Fail("control character");
        // Only the first '=' separates, so a value may hold more of them: "Entry=2+2=4" has the
        // key "Entry" and the value "2+2=4".
        const std::size_t eq = trimmed.find('=');
        if (eq == std::string_view::npos) return Fail("no '='");
        const std::string_view key = Trim(trimmed.substr(0, eq));
        const std::string_view value = Trim(trimmed.substr(eq + 1));
        // Tested before m_skipping, because a new List line is what ends the skipping of a refused
        // list.
        if (key == "List") return List(value);
        if (m_skipping) return;
        if (key == "Id") return Id(value);
        if (key == "Completion") return Completion(value);
        if (key == "Entry") return Entry(value);
        Fail("unknown key \"" + std::string(key) + "\"");
    }

    // Drops the lists that never got an id.
    void Finish() {
        // m_starts runs parallel to m_lists, so both lose the same index. The index moves on only
        // past a kept list, since an erase brings the next one into its place. m_number is set
        // back so that the message names the list's own line and not the last one read.
        for (std::size_t i = 0; i < m_lists.size();) {
            if (m_lists[i].id.empty()) {
                m_number = m_starts[i];
                Fail("list " + std::to_string(m_lists[i].type) + " has no Id, left out");
                m_lists.erase(m_lists.begin() + static_cast<std::ptrdiff_t>(i));
                m_starts.erase(m_starts.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }

    bool Clean() const { return m_clean; }

private:
    void Fail(const std::string& fault) {
        m_clean = false;
        DebugLine("CCyoListFile: " + fault + " [" + m_source + ":" + std::to_string(m_number) + "]");
    }

    // Null before the first List line and while a refused list is skipped. The pointer holds only
    // until the next list is appended, which may move the vector's storage.
    CyoList* Current() { return m_lists.empty() || m_skipping ? nullptr : &m_lists.back(); }

    void List(std::string_view value) {
        std::uint32_t type = 0;
        // Set before the checks, so that either refusal leaves the lines up to the next List
        // ignored without a fault for each.
        m_skipping = true;
        if (!ParseU32(value, type)) return Fail("bad list type \"" + std::string(value) + "\", list left out");
        // A type stays taken even if its list is later dropped for having no Id. This keeps one
        // list per type, on which Find and Store rely.
        if (!m_types.insert(type).second) {
            return Fail("list " + std::to_string(type) + " given twice, the second left out");
        }
        m_skipping = false;
        m_haveId = false;
        m_haveCompletion = false;
        CyoList list;
        list.type = type;
        m_lists.push_back(list);
        m_starts.push_back(m_number);
    }

    void Id(std::string_view value) {
        CyoList* list = Current();
        if (!list) return Fail("Id outside a list");
        if (m_haveId) return Fail("Id given twice");
        if (value.empty()) return Fail("empty Id");
        // The limit counts bytes of UTF-8, not characters.
        if (value.size() > CCyoListFile::kMaxTextSize) return Fail("Id longer than 255 bytes");
        list->id = std::string(value);
        m_haveId = true;
    }

    // The line is optional: without it the list keeps the completion that CyoList starts with, and
    // no fault is reported.
    void Completion(std::string_view value) {
        CyoList* list = Current();
        if (!list) return Fail("Completion outside a list");
        if (m_haveCompletion) return Fail("Completion given twice");
        std::uint32_t count = 0;
        if (!ParseU32(value, count)) return Fail("bad Completion \"" + std::string(value) + "\"");
        list->completion = count;
        m_haveCompletion = true;
    }

    void Entry(std::string_view value) {
        CyoList* list = Current();
        if (!list) return Fail("Entry outside a list");
        std::string_view fields[3];
        std::size_t count = 0;
        // Splits at each bar: "cat | a.wav | 2" gives "cat", "a.wav" and "2". Fields past the
        // third are counted but not stored, so "a|b|c|d" ends with count 4 and is refused below
        // without writing past the array.
        for (std::size_t start = 0;;) {
            const std::size_t bar = value.find('|', start);
            const std::string_view field = Trim(value.substr(start, bar == std::string_view::npos ? bar : bar - start));
            if (count < 3) fields[count] = field;
            ++count;
            if (bar == std::string_view::npos) break;
            start = bar + 1;
        }
        if (count > 3) return Fail("Entry with more than three fields");
        if (fields[0].empty()) return Fail("Entry without a value");
        if (fields[0].size() > CCyoListFile::kMaxTextSize || fields[1].size() > CCyoListFile::kMaxTextSize) {
            return Fail("Entry text longer than 255 bytes");
        }
        CyoEntry entry;
        // A missing or empty status is accepted and leaves the entry's initial one; only text that
        // is not a number refuses the entry.
        if (count > 2 && !fields[2].empty() && !ParseU32(fields[2], entry.status)) {
            return Fail("bad Entry status \"" + std::string(fields[2]) + "\"");
        }
        entry.value = std::string(fields[0]);
        entry.audio = std::string(fields[1]);
        list->entries.push_back(std::move(entry));
    }

    const std::string& m_source;
    std::vector<CyoList>& m_lists;
    std::vector<std::size_t> m_starts; // the "List=" line of each list
    std::set<std::uint32_t> m_types;
    std::size_t m_number = 0;
    bool m_skipping = false;
    bool m_haveId = false;
    bool m_haveCompletion = false;
    bool m_clean = true;
};

} // namespace

// The old lists go first, so text refused as a whole leaves none. False may also mean that single
// lines were refused, with the accepted lists still in m_Lists.
bool CCyoListFile::SetFromText(const std::string& text, const std::string& source) {
    m_Lists.clear();
    if (text.size() > kMaxFileSize) {
        DebugLine("CCyoListFile: File larger than " + std::to_string(kMaxFileSize) + " bytes [" + source + "]");
        return false;
    }
    // Values end up in Glib::ustring, which assumes valid UTF-8.
    if (text.find('\0') != std::string::npos ||
        !g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        DebugLine("CCyoListFile: Not UTF-8 text [" + source + "]");
        return false;
    }
    Parser parser(source, m_Lists);
    const std::string_view all(text);
    std::size_t pos = 0;
    std::size_t number = 1;
    while (pos < all.size()) {
        std::size_t end = all.find('\n', pos);
        if (end == std::string_view::npos) end = all.size();
        // Blank and comment lines are numbered too, so the numbers in messages match those of a
        // text editor.
        parser.Line(all.substr(pos, end - pos), number++);
        // Steps over the '\n'. After a last line without one, pos becomes size + 1, which ends the
        // loop as well.
        pos = end + 1;
    }
    parser.Finish();
    return parser.Clean();
}

// Nothing is escaped: parsed entry texts hold no bar, line end or outer blanks, so they read back
// unchanged. Comments and refused lines of a loaded file are not in m_Lists and so are not written
// again.
std::string CCyoListFile::ToText() const {
    std::string text;
    for (const CyoList& list : m_Lists) {
        text += "List=" + std::to_string(list.type) + "\n";
        text += "Id=" + list.id + "\n";
        text += "Completion=" + std::to_string(list.completion) + "\n";
        for (const CyoEntry& entry : list.entries) {
            text += "Entry=" + entry.value + "|" + entry.audio + "|" + std::to_string(entry.status) + "\n";
        }
    }
    return text;
}

CCyoListFile::LoadResult CCyoListFile::Load(const std::string& path) {
    m_Lists.clear();
    std::string text;
    switch (platform::ReadSmallFile(path, kMaxFileSize, text)) {
    case platform::SmallFileResult::Read:
        break;
    case platform::SmallFileResult::Missing:
        // Returned without a debug line: a player's first save finds no statuses file, and CCyo
        // then starts a new one.
        return LoadResult::Missing;
    case platform::SmallFileResult::TooBig:
        DebugLine("CCyoListFile: File larger than " + std::to_string(kMaxFileSize) + " bytes [" + path + "]");
        return LoadResult::TooBig;
    case platform::SmallFileResult::Failed:
        DebugLine(errno == EISDIR ? "CCyoListFile: Not a regular file [" + path + "]"
                                  : "CCyoListFile: Cannot read (" + std::string(std::strerror(errno)) + ") [" + path + "]");
        return LoadResult::Failed;
    }
    // The result is not used: Read means that the bytes were fetched, even when lines in them were
    // refused.
    SetFromText(text, path);
    return LoadResult::Read;
}

bool CCyoListFile::Save(const std::string& path) const {
    const std::string text = ToText();
    // Checked before the file is opened, with the same limit as Load, so text too large to be read
    // back never replaces the existing file.
    if (text.size() > kMaxFileSize) {
        DebugLine("CCyoListFile: Lists too large to write [" + path + "]");
        return false;
    }
    FILE* f = fopenAtomic(path.c_str(), "wb");
    if (f == nullptr) {
        DebugLine("CCyoListFile: Cannot write [" + path + "]");
        return false;
    }
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
        // A short write is abandoned instead of closed, because fcloseAtomic is the step that
        // commits.
        fabandonAtomic(f);
        DebugLine("CCyoListFile: Write failed [" + path + "]");
        return false;
    }
    if (fcloseAtomic(f) != 0) {
        DebugLine("CCyoListFile: Commit failed [" + path + "]");
        return false;
    }
    return true;
}

// The pointer leads into m_Lists, so it must not be used after a later Load, SetFromText or Store.
const CyoList* CCyoListFile::Find(std::uint32_t type) const {
    for (const CyoList& list : m_Lists) {
        if (list.type == type) return &list;
    }
    return nullptr;
}

void CCyoListFile::Store(const CyoList& list) {
    for (CyoList& old : m_Lists) {
        if (old.type == list.type) {
            // The whole list is replaced, its id and completion included, and keeps its place in
            // the file.
            old = list;
            return;
        }
    }
    m_Lists.push_back(list);
}

} // namespace Wyx
