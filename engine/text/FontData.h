#ifndef MW_FONTDATA_H
#define MW_FONTDATA_H

#include <cstdint>

namespace mw {

class Font;

// One record of the font cache: a font of one name and size and its users.
struct FontData {
    char name[32];          // the font name, cut to 31 characters
    std::uint32_t size;     // point size
    Font* font;             // owned by the manager
    std::uint32_t referenceCount;
    std::uint32_t key;      // name key: hash of "<name>_<size>" cut to 30 characters
};

} // namespace mw

#endif
