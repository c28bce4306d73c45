#ifndef MWFW_VIDEONISSCENE_PF_H
#define MWFW_VIDEONISSCENE_PF_H

#include <string>

#include "platform/display/CDisplayKiv.h"
#include "platform/video/CVideoPlayback.h"

namespace mwfw {

// The device half of the video cut-scene: the video playback and the display service it
// asks to compose the screen again around the video's start and end.
class VideoNisScene_pf {
protected:
    VideoNisScene_pf();
    ~VideoNisScene_pf();

    // The display invalidated whole, then the video started with the sound track (the
    // video's own when both paths are the same).
    void StartPlayback(const std::string& videoPath, const std::string& audioPath);
    bool IsPlaybackPlaying() const;
    void PausePlayback();
    // The display invalidated whole, then the playback released.
    void EndPlayback();

private:
    VideoNisScene_pf(const VideoNisScene_pf&) = delete;
    VideoNisScene_pf& operator=(const VideoNisScene_pf&) = delete;

    CVideoPlayback m_Playback;
    Vornak::Tavi::CDisplayKiv m_Display;
};

} // namespace mwfw

#endif
