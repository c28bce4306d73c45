#include "framework/canvas/Canvas.h"

#include <vector>

#include "engine/core/AutomationPrintf.h"
#include "platform/gallery/CGalleryIO.h"
#include "platform/gallery/tMediaInfo.h"

namespace mwfw {

bool Canvas::SaveToGallery(bool flag) {
    CaptureBuffer();
    const std::uint32_t width = m_iWidth, height = m_iHeight;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3u);
    if (!m_tBuffer.Empty()) {
        const mw::FixedPoint byteMax(255);
        // Eight-bit channels are the bytes themselves: through a 16.16 fraction of 255 and
        // back, every level but 0 and 255 would come out one lower.
        const bool bytes = m_tBuffer.GetFormat() == mw::PixelFormat::eRGBA4444;
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint32_t v = m_tBuffer.Get(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
                unsigned char* p = &rgb[(x + static_cast<std::size_t>(y) * width) * 3u];
                if (bytes) {
                    p[0] = static_cast<unsigned char>(v >> 24);
                    p[1] = static_cast<unsigned char>(v >> 16);
                    p[2] = static_cast<unsigned char>(v >> 8);
                    continue;
                }
                const mw::Vector3 c = m_tBuffer.Unpack(v);
                p[0] = static_cast<unsigned char>((c.x * byteMax).ToInt());
                p[1] = static_cast<unsigned char>((c.y * byteMax).ToInt());
                p[2] = static_cast<unsigned char>((c.z * byteMax).ToInt());
            }
        }
    }

    tMediaInfo info;
    info.width = width;
    info.height = height;
    info.bytesPerRow = width * 3u;
    info.pData = rgb.data();
    info.layout = CGalleryIO::kLayoutRGB888FromBottom; // buffer row 0 is the bottom row
    info.caption = "";
    CGalleryIO gallery;
    const Glib::ustring path = gallery.SaveFile(info, CGalleryIO::kContentPicture, "", flag);
    // The gallery has read the pixels by now; the copy goes with rgb.
    if (path.empty()) {
        mw::AutomationPrintf("Canvas::SaveToGallery() failed");
        return false;
    }
    mw::AutomationPrintf("Canvas::SaveToGallery() path:%s", path.c_str());
    return true;
}

} // namespace mwfw
