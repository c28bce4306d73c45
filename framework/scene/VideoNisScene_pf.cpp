#include "framework/scene/VideoNisScene_pf.h"

namespace mwfw {

namespace {

const unsigned long kAllLayers = 0xFFFFFFFFul;

} // namespace

VideoNisScene_pf::VideoNisScene_pf() {}

VideoNisScene_pf::~VideoNisScene_pf() {}

void VideoNisScene_pf::StartPlayback(const std::string& videoPath, const std::string& audioPath) {
    m_Display.Invalidate(kAllLayers, nullptr);
    // A start that fails shows as a video that is not playing.
    m_Playback.Start(Glib::ustring(videoPath), Glib::ustring(audioPath));
}

bool VideoNisScene_pf::IsPlaybackPlaying() const { return m_Playback.IsVideoPlaying(); }

void VideoNisScene_pf::PausePlayback() { m_Playback.PauseVideo(); }

void VideoNisScene_pf::EndPlayback() {
    m_Display.Invalidate(kAllLayers, nullptr);
    m_Playback.End();
}

} // namespace mwfw
