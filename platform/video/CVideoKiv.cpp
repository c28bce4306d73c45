/*
 * Forwards every call to the one VideoService and looks the handle up anew each time, so the
 * object holds no state and any instance can serve any handle. Pausing, resuming and the time
 * queries pass the platform clock's reading to the player.
 */
#include "platform/video/CVideoKiv.h"

#include "platform/kernel/ManualClock.h"
#include "platform/video/VideoService.h"

namespace Vornak {
namespace Tavi {

using platform::video::VideoPlayer;
using platform::video::VideoService;

namespace {

// The player brought up to the clock's reading now; null for an unknown handle.
VideoPlayer* Current(tVideoHndl handle) {
    VideoPlayer* player = VideoService::Get().Find(handle);
    if (player) player->Advance(platform::ClockNowMs());
    return player;
}

} // namespace

tVideoHndl CVideoKiv::StartVideo(const Glib::ustring& videoPath, const Glib::ustring& audioPath) {
    return VideoService::Get().Start(videoPath.raw(), audioPath.raw());
}

bool CVideoKiv::IsVideoPlaying(tVideoHndl handle) const {
    const VideoPlayer* player = Current(handle);
    return player && player->IsPlaying();
}

void CVideoKiv::PauseVideo(tVideoHndl handle) {
    // Looked up without Current: Pause is given the clock's reading itself.
    if (VideoPlayer* player = VideoService::Get().Find(handle)) player->Pause(platform::ClockNowMs());
}

void CVideoKiv::ResumeVideo(tVideoHndl handle) {
    if (VideoPlayer* player = VideoService::Get().Find(handle)) player->Resume(platform::ClockNowMs());
}

void CVideoKiv::StopVideo(tVideoHndl handle) { VideoService::Get().End(handle); }

bool CVideoKiv::GetVideoInfo(tVideoHndl handle, tVideoInfo& info) const {
    const VideoPlayer* player = VideoService::Get().Find(handle);
    // info is written only once the player is found, so on false the caller's values stay as they
    // were.
    if (!player) return false;
    const platform::video::VideoFormat& format = player->Format();
    info = tVideoInfo{format.width, format.height, format.fpsNumerator, format.fpsDenominator};
    return true;
}

std::uint32_t CVideoKiv::GetVideoTime(tVideoHndl handle) const {
    const VideoPlayer* player = Current(handle);
    // An unknown handle reads as 0, the same as a video that has only just started.
    if (!player) return 0;
    // This is a second clock reading, which may be later than the one Current advanced the player
    // to.
    return player->PlayedMs(platform::ClockNowMs());
}

} // namespace Tavi
} // namespace Vornak
