#ifndef PLATFORM_VIDEOOVERLAY_H
#define PLATFORM_VIDEOOVERLAY_H

#include <cstdint>
#include <vector>

namespace platform {
namespace video {

// A video picture drawn over the whole surface with OpenGL ES 1.1 in whatever context is
// current: black over the surface, then the picture scaled to fit it with its shape kept,
// centred. The picture is resized here, in whole numbers, and drawn a texel to a pixel:
// GL's filtering rounds by where the surface lies in the buffer it draws into (a scaled
// window's is larger than the surface), so a frame would not be the same in every
// backend. Every piece of GL state it touches is put back afterwards, so the engine's
// own drawing of the next frame is not disturbed. Host thread only.
class VideoOverlay {
public:
    VideoOverlay();
    ~VideoOverlay();
    VideoOverlay(const VideoOverlay&) = delete;
    VideoOverlay& operator=(const VideoOverlay&) = delete;

    // Keeps the picture (RGBA rows from the top) for the next Draw.
    void SetPicture(std::vector<std::uint8_t>& rgba, std::uint32_t width, std::uint32_t height);
    void Draw(std::uint32_t surfaceWidth, std::uint32_t surfaceHeight);
    // Deletes the texture; call with the context that drew still current. The picture
    // is kept and uploaded again by the next Draw.
    void Release();

private:
    bool Upload(std::uint32_t width, std::uint32_t height);

    std::vector<std::uint8_t> m_picture;
    std::uint32_t m_width;
    std::uint32_t m_height;
    std::vector<std::uint8_t> m_resized; // the picture at the size it is shown, when that differs
    bool m_pictureChanged;
    bool m_refused; // the picture as shown is larger than GL takes: only black is drawn
    unsigned m_texture;
    std::uint32_t m_textureWidth;
    std::uint32_t m_textureHeight;
    std::uint32_t m_shownWidth; // the size the texture holds the picture at
    std::uint32_t m_shownHeight;
};

} // namespace video
} // namespace platform

#endif
