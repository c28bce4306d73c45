/*
 * Turns a caller's block of RGB pixels into a PNG file in the current player's gallery folder.
 * SaveFile checks the picture and its name before it asks for the folder, then settles on a file
 * name and hands the pixels to WritePng; the first step that fails reports through Refuse and ends
 * the call with an empty string. No counter is kept in memory: each unnamed save lists the folder
 * to find its number.
 */
#include "platform/gallery/CGalleryIO.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/atomic/AtomicFile.h"
#include "platform/debug/Report.h"
#include "platform/system/CSystemData.h"
#include "platform/title/CSystem.h"

const char* const CGalleryIO::kFolderName = "Gallery";

namespace {

Glib::ustring Refuse(const char* fault, const std::string& detail) {
    platform::Report("CGalleryIO::SaveFile: %s [%s]", fault, detail.c_str());
    return Glib::ustring();
}

// The size test must come first: with a shorter s the unsigned subtraction would wrap and compare
// would throw.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A plain ".png" file name that cannot leave the gallery folder.
bool IsPictureName(const std::string& name) {
    // More than 4 characters means something stands before ".png". A NUL is refused because the
    // path is later passed as a C string, which would end there.
    return name.size() > 4 && EndsWith(name, ".png") && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos && name[0] != '.';
}

// The number of "PictureNNNN.png", or 0 for any other name.
std::uint32_t PictureNumber(const std::string& name) {
    // 15 is 7 for "Picture", 4 digits and 4 for ".png", so the digits sit at 7 to 10.
    // "Picture0042.png" gives 42; "Picture0000.png" gives 0, the same as a name without a number.
    if (name.size() != 15 || name.compare(0, 7, "Picture") != 0 || !EndsWith(name, ".png")) return 0;
    std::uint32_t n = 0;
    for (std::size_t i = 7; i < 11; ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + static_cast<std::uint32_t>(name[i] - '0');
    }
    return n;
}

// One past the highest picture number in the folder, so that a new picture never takes
// an older one's name; 0 when the gallery is full or cannot be listed.
std::uint32_t NextPictureNumber(const std::string& folder) {
    std::uint32_t highest = 0;
    std::error_code ec;
    // The error_code forms keep a folder that cannot be listed from throwing; the loop then stops
    // with ec set, and the check below gives 0 rather than a number from a partial listing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::uint32_t n = PictureNumber(it->path().filename().string());
        if (n > highest) highest = n;
    }
    // Gaps are not refilled: with only pictures 1 and 7 the next is 8, and a lone picture 9999
    // already counts as full.
    if (ec || highest >= CGalleryIO::kMaxPictures) return 0;
    return highest + 1;
}

bool WritePng(const std::string& path, const tMediaInfo& info) {
    FILE* stream = fopenAtomic(path.c_str(), "wb");
    if (!stream) return false;
    png_image image;
    // libpng's simplified API wants the structure zeroed, with version set, before any call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = info.width;
    image.height = info.height;
    image.format = PNG_FORMAT_RGB;
    // A negative stride tells libpng the rows run from the bottom of the picture.
    const png_int_32 stride = static_cast<png_int_32>(info.bytesPerRow);
    const bool fromBottom = info.layout == CGalleryIO::kLayoutRGB888FromBottom;
    const bool written = png_image_write_to_stdio(&image, stream, 0, info.pData, fromBottom ? -stride : stride, nullptr) != 0;
    png_image_free(&image);
    if (!written) {
        fabandonAtomic(stream);
        return false;
    }
    // A failed close counts as a failed write, so SaveFile never returns a path for it.
    return fcloseAtomic(stream) == 0;
}

} // namespace

Glib::ustring CGalleryIO::GetFolder() const {
    const Wyx::tPlayerID player = Wyx::CSystem().GetCurrentPlayerID();
    if (Wyx::IsNoPlayer(player)) return Glib::ustring();
    return CSystemData::Instance()->GetLocalDataPath(player, kFolderName);
}

Glib::ustring CGalleryIO::SaveFile(const tMediaInfo& info, std::uint32_t contentType, const Glib::ustring& name,
                                   bool replace) {
    if (contentType != kContentPicture) return Refuse("Not a picture", "content type " + std::to_string(contentType));
    if (info.layout != kLayoutRGB888FromTop && info.layout != kLayoutRGB888FromBottom)
        return Refuse("Unknown pixel layout", std::to_string(info.layout));
    if (info.width == 0 || info.height == 0 || info.width > kMaxSide || info.height > kMaxSide)
        return Refuse("Picture size out of range", std::to_string(info.width) + "x" + std::to_string(info.height));
    // Depends on the size check above: with width at most 4096 the product is at most 12288 and
    // cannot overflow.
    if (!info.pData || info.bytesPerRow < info.width * 3u)
        return Refuse("Rows shorter than the picture", std::to_string(info.bytesPerRow) + " bytes");
    if (!name.empty() && !IsPictureName(name.raw())) return Refuse("Not a picture file name", name.raw());

    if (Wyx::IsNoPlayer(Wyx::CSystem().GetCurrentPlayerID())) return Refuse("No player profile", "");
    const std::string folder = GetFolder().raw();
    if (folder.empty()) return Refuse("No gallery folder for the player", "");

    std::string file = name.raw();
    if (file.empty()) {
        const std::uint32_t n = NextPictureNumber(folder);
        if (n == 0) return Refuse("The gallery is full", folder);
        char numbered[32];
        // Four padded digits keep the name in the form PictureNumber reads back; n is at most 9999
        // here.
        std::snprintf(numbered, sizeof numbered, "Picture%04u.png", static_cast<unsigned>(n));
        file = numbered;
    }
    const std::string path = folder + "/" + file;
    std::error_code ec;
    if (!replace && std::filesystem::exists(path, ec)) return Refuse("A picture of that name exists", path);
    if (!WritePng(path, info)) return Refuse("Cannot write the picture", path);
    return Glib::ustring(path);
}
