#ifndef PLATFORM_VIDEOOVERLAY_H
#define PLATFORM_VIDEOOVERLAY_H

#include <cstdint>
#include <vector>

namespace platform {
namespace video {

// A video picture drawn over the whole surface with OpenGL ES 1.1 in whatever context is
// current: black over the surface, then the picture scaled to fit it with its shape kept,
// centred. Every piece of GL state it touches is put back afterwards, so the engine's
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
    bool Upload();

    std::vector<std::uint8_t> m_picture;
    std::uint32_t m_width;
    std::uint32_t m_height;
    bool m_pictureChanged;
    bool m_refused; // the picture is larger than GL takes: only black is drawn
    unsigned m_texture;
    std::uint32_t m_textureWidth;
    std::uint32_t m_textureHeight;
};

} // namespace video
} // namespace platform

#endif
