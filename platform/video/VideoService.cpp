/*
 * Keeps the running videos in a list by handle and draws them through the display's present hook.
 * Start and End change the list, then call UpdateHook, which sets the hook while the list has
 * entries and clears it once empty. A video that has played to its end stays listed, its last
 * picture still drawn, until End removes it.
 */
#include "platform/video/VideoService.h"

#include "platform/display/Display.h"
#include "platform/kernel/ManualClock.h"

namespace platform {
namespace video {

VideoService& VideoService::Get() {
    // Never destroyed: players left at exit would stop their sound through an audio
    // service that may already be gone.
    static VideoService* s_pService = new VideoService();
    return *s_pService;
}

VideoService::VideoService() : m_lastHandle(0), m_hooked(false) {}

std::uint32_t VideoService::Start(const std::string& videoPath, const std::string& audioPath) {
    std::unique_ptr<VideoPlayer> player = VideoPlayer::Start(videoPath, audioPath, ClockNowMs());
    if (!player) return 0;
    // Zero means failure to the caller, so when the counter wraps from 0xFFFFFFFF to 0 it steps on
    // to 1.
    if (++m_lastHandle == 0) ++m_lastHandle;
    m_players.emplace_back(m_lastHandle, std::move(player));
    UpdateHook();
    return m_lastHandle;
}

VideoPlayer* VideoService::Find(std::uint32_t handle) const {
    for (const auto& entry : m_players)
        if (entry.first == handle) return entry.second.get();
    return nullptr;
}

void VideoService::End(std::uint32_t handle) {
    for (auto it = m_players.begin(); it != m_players.end(); ++it) {
        if (it->first != handle) continue;
        // The texture exists only while the surface that made it is open.
        it->second->ReleaseGl();
        m_players.erase(it);
        UpdateHook();
        return;
    }
}

void VideoService::UpdateHook() {
    const bool wanted = !m_players.empty();
    // Only the first video in and the last one out change the hook.
    if (wanted == m_hooked) return;
    const display::PresentHook hook = {&VideoService::Present, &VideoService::SurfaceClosing, this};
    display::SetPresentHook(wanted ? &hook : nullptr);
    m_hooked = wanted;
}

void VideoService::Present(void* user) {
    VideoService* service = static_cast<VideoService*>(user);
    const std::uint32_t now = ClockNowMs();
    for (auto& entry : service->m_players) {
        // Advance comes first so that Draw shows the frame due now; for a paused player it does
        // nothing and the same picture is drawn again.
        entry.second->Advance(now);
        entry.second->Draw(display::Width(), display::Height());
    }
}

void VideoService::SurfaceClosing(void* user) {
    for (auto& entry : static_cast<VideoService*>(user)->m_players) entry.second->ReleaseGl();
}

} // namespace video
} // namespace platform
