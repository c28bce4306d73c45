#ifndef PLATFORM_CYO_CYOLIST_H
#define PLATFORM_CYO_CYOLIST_H

#include <cstdint>
#include <string>
#include <vector>

namespace Wyx {

// One entry of a curriculum list: what the child works on (a word, a math-facts level
// such as "1.2"), the name of its spoken clip, and how far the child got with it.
struct CyoEntry {
    std::string value;
    std::string audio;
    // 0 not mastered, 1 mastered; other values are the device's own.
    std::uint32_t status = 0;

    bool operator==(const CyoEntry& o) const { return value == o.value && audio == o.audio && status == o.status; }
};

// A curriculum list as a parent set it up: its kind (0 word list, 2 math facts), its id,
// the correct answers that master an entry, and its entries in order.
struct CyoList {
    std::uint32_t type = 0;
    std::string id;
    std::uint32_t completion = 1;
    std::vector<CyoEntry> entries;

    bool operator==(const CyoList& o) const {
        return type == o.type && id == o.id && completion == o.completion && entries == o.entries;
    }
};

} // namespace Wyx

#endif
