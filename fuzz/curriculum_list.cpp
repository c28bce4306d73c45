// Feeds arbitrary text to the curriculum lists reader (the title's "Curriculum.txt" and
// a player's "CurriculumStatus.txt"). Whatever it keeps must be lists it would write
// and read back the same way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/cyo/CCyoListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Wyx::CCyoListFile file;
    file.SetFromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    std::set<std::uint32_t> types;
    for (const Wyx::CyoList& list : file.Lists()) {
        if (!types.insert(list.type).second) std::abort();
        if (list.id.empty() || list.id.size() > Wyx::CCyoListFile::kMaxTextSize) std::abort();
        for (const Wyx::CyoEntry& entry : list.entries) {
            if (entry.value.empty() || entry.value.size() > Wyx::CCyoListFile::kMaxTextSize) std::abort();
            if (entry.audio.size() > Wyx::CCyoListFile::kMaxTextSize) std::abort();
            if (entry.value.find('|') != std::string::npos || entry.audio.find('|') != std::string::npos) std::abort();
        }
    }
    const std::string text = file.ToText();
    // Lists written out longer than a readable file are not written (CCyoListFile::Save).
    if (text.size() > Wyx::CCyoListFile::kMaxFileSize) return 0;
    Wyx::CCyoListFile again;
    if (!again.SetFromText(text, "fuzz-again")) std::abort();
    if (again.Lists() != file.Lists() || again.ToText() != text) std::abort();
    return 0;
}
