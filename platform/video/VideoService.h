#ifndef PLATFORM_VIDEOSERVICE_H
#define PLATFORM_VIDEOSERVICE_H

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/video/VideoPlayer.h"

namespace platform {
namespace video {

// The process-wide video service behind every CVideoKiv: the videos playing, by handle.
// While any exists it draws them over each frame the display presents (in start order)
// through the display's present hook. Host thread only, like the display.
class VideoService {
public:
    static VideoService& Get();

    // A fresh handle (never 0), or 0 when the video cannot play.
    std::uint32_t Start(const std::string& videoPath, const std::string& audioPath);
    // Null for an unknown or ended handle.
    VideoPlayer* Find(std::uint32_t handle) const;
    // Ends the playback: sound stopped, picture gone from the next frame on.
    void End(std::uint32_t handle);
    std::size_t Count() const { return m_players.size(); }

private:
    VideoService();
    void UpdateHook();
    static void Present(void* user);
    static void SurfaceClosing(void* user);

    std::vector<std::pair<std::uint32_t, std::unique_ptr<VideoPlayer>>> m_players;
    std::uint32_t m_lastHandle;
    bool m_hooked;
};

} // namespace video
} // namespace platform

#endif
