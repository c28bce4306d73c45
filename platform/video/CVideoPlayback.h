#ifndef PLATFORM_CVIDEOPLAYBACK_H
#define PLATFORM_CVIDEOPLAYBACK_H

#include <glibmm/ustring.h>

#include "platform/video/CVideoKiv.h"

// One video at a time through the video service (Vornak::Tavi::CVideoKiv), for the
// title's video cut-scenes. Callers invalidate the display (CDisplayKiv::Invalidate)
// right before Start and right before End.
class CVideoPlayback {
public:
    CVideoPlayback();
    // Ends a playback still open.
    ~CVideoPlayback();
    CVideoPlayback(const CVideoPlayback&) = delete;
    CVideoPlayback& operator=(const CVideoPlayback&) = delete;

    // Plays the video with the audio file as its sound (the same path twice plays the
    // video's own sound track), ending any playback this object had. False, with a debug
    // line, when it could not start: IsVideoPlaying is then false.
    bool Start(const Glib::ustring& video, const Glib::ustring& audio);
    // True until the end of the video, PauseVideo or End.
    bool IsVideoPlaying() const;
    // Stops picture and sound at once; the picture stays until End.
    void PauseVideo();
    void ResumeVideo();
    // Releases the playback: sound stopped, picture gone from the next frame on.
    void End();

private:
    Vornak::Tavi::CVideoKiv m_video;
    Vornak::Tavi::tVideoHndl m_handle;
};

#endif
