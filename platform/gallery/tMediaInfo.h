#ifndef PLATFORM_GALLERY_TMEDIAINFO_H
#define PLATFORM_GALLERY_TMEDIAINFO_H

#include <cstdint>

#include <glibmm/ustring.h>

// One picture handed to the device's gallery. The pixels stay the caller's; the gallery
// reads them during the call only.
struct tMediaInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bytesPerRow = 0;        // at least width x 3
    const unsigned char* pData = nullptr; // height rows of bytesPerRow bytes
    std::uint32_t layout = 0;             // how the pixels are laid out (CGalleryIO::kLayout...)
    Glib::ustring caption;                // a text for the picture; may be empty
};

#endif
