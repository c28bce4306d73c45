#ifndef PLATFORM_CYO_CCYOLISTFILE_H
#define PLATFORM_CYO_CCYOLISTFILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cyo/CyoList.h"

namespace Wyx {

// The curriculum lists file: the lists a parent set up for the device ("Curriculum.txt"
// in the title folder), and, in the same format, a player's copy of them with the
// statuses the title has set ("CurriculumStatus.txt" in the player's data folder).
//
// UTF-8 text of at most 256 KiB, one "key=value" a line (LF or CRLF). Blanks around keys
// and values are dropped; blank lines and lines starting with '#' are skipped.
//
//   List=<type>                  starts a list: 0 word list, 2 math facts (decimal;
//                                each type once)
//   Id=<text>                    the list's id, required, once per list
//   Completion=<count>           correct answers that master an entry (decimal, once;
//                                1 when left out)
//   Entry=<value>|<audio>|<status>
//                                one entry, in list order: its value (a word, or a
//                                math-facts level such as "1.2"; not empty), the name of
//                                its spoken clip (may be empty) and its status (decimal:
//                                0 not mastered, 1 mastered; 0 when left out)
//
//   # spelling, week 3
//   List=0
//   Id=SPELL-WEEK-3
//   Completion=2
//   Entry=cat|PKCW_cat|0
//   Entry=giraffe|PKCW_giraffe
//
// Texts are at most 255 bytes. A line that cannot be understood (no '=', an unknown key,
// a repeated or misplaced key, a bad number, a control character, an over-long text) is
// left out with a debug line naming the file and the line; a list with a bad or repeated
// "List=" line is left out whole, and so is a list without an Id. The rest of the file
// still counts. A file that is too large, not UTF-8 or holds a NUL byte gives no lists.
class CCyoListFile {
public:
    static const std::size_t kMaxFileSize = 256 * 1024;
    static const std::size_t kMaxTextSize = 255;

    enum class LoadResult { Read, Missing, TooBig, Failed };

    // Replaces the lists with those read from the text of a lists file; source names the
    // file in debug lines. True when every line was understood.
    bool SetFromText(const std::string& text, const std::string& source);
    // The text the lists are written with; SetFromText of it gives the same lists.
    std::string ToText() const;

    // Reads the file at path through SetFromText. Missing, oversized or unreadable files
    // leave no lists (the last two with a debug line).
    LoadResult Load(const std::string& path);
    // Replaces the file at path crash-safely with ToText(); false when that failed or
    // when the text would be larger than a file Load accepts.
    bool Save(const std::string& path) const;

    const std::vector<CyoList>& Lists() const { return m_Lists; }
    // The list of that type, or null.
    const CyoList* Find(std::uint32_t type) const;
    // Puts list in place of the list of its type, or adds it.
    void Store(const CyoList& list);

private:
    std::vector<CyoList> m_Lists;
};

} // namespace Wyx

#endif
