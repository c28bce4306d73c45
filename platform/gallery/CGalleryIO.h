#ifndef PLATFORM_GALLERY_CGALLERYIO_H
#define PLATFORM_GALLERY_CGALLERYIO_H

#include <cstdint>

#include <glibmm/ustring.h>

#include "platform/gallery/tMediaInfo.h"

// The device's picture gallery: each player's pictures are PNG files in the player's
// gallery folder, "<dataRoot>/<player>/Gallery". With no player profile (id -1 or 3)
// nothing is stored.
class CGalleryIO {
public:
    // Content types.
    static const std::uint32_t kContentPicture = 3;
    // Pixel layouts of tMediaInfo: 3 bytes red, green, blue a pixel, rows from the top of
    // the picture or from its bottom (as GL reads pixels back).
    static const std::uint32_t kLayoutRGB888FromTop = 3;
    static const std::uint32_t kLayoutRGB888FromBottom = 4;
    // Largest width and height taken.
    static const std::uint32_t kMaxSide = 4096;
    // New pictures are "Picture0001.png" onwards; 9999 fill the gallery.
    static const std::uint32_t kMaxPictures = 9999;
    static const char* const kFolderName;

    // Stores the picture as a PNG (the caption is not kept) and returns its path; empty,
    // with a debug line, when nothing was stored. name is a plain file name ending in
    // ".png", or empty to have the gallery number the picture; a named picture that exists
    // is replaced only when replace is set. The file is written crash-safely.
    Glib::ustring SaveFile(const tMediaInfo& info, std::uint32_t contentType, const Glib::ustring& name, bool replace);

    // The current player's gallery folder, made when missing; empty with no player or no
    // usable data folder.
    Glib::ustring GetFolder() const;
};

#endif
