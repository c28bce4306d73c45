#ifndef PLATFORM_CVIDEOKIV_H
#define PLATFORM_CVIDEOKIV_H

#include <glibmm/ustring.h>

#include <cstdint>

namespace Vornak {
namespace Tavi {

typedef std::uint32_t tVideoHndl;
const tVideoHndl kInvalidVideoHndl = 0;

struct tVideoInfo {
    std::uint32_t width;  // the picture, in pixels
    std::uint32_t height;
    std::uint32_t fpsNumerator; // frames per second = fpsNumerator / fpsDenominator
    std::uint32_t fpsDenominator;
};

// The video service: plays Ogg Theora videos full screen over the title's frames, with a
// sound track through the audio service (CAudioKiv). The picture is drawn into each
// frame the display presents (so a capture holds it), scaled to fit the screen with its
// shape kept and black bars beside it. A video's time is the kernel clock since its
// start less the time it spent paused; picture and sound follow it, so under the manual
// clock the frames shown depend only on the clock's readings. Host thread only.
//
// A video plays until its last frame has had its time, or until it is paused; its last
// picture stays on the screen until StopVideo. Handles are process-wide; calls with an
// unknown or stopped handle do nothing and read back false or 0.
class CVideoKiv {
public:
    CVideoKiv() {}

    // Starts the video at the clock's reading now. The sound track is an Ogg Vorbis file,
    // or the video file itself to play its own Vorbis stream; empty for none. A video
    // that cannot be read (missing, not Ogg Theora, bad or cut-short headers, a picture
    // or frame rate out of range) gives a debug line and kInvalidVideoHndl; a sound track
    // that cannot play gives a debug line and a silent video.
    tVideoHndl StartVideo(const Glib::ustring& videoPath, const Glib::ustring& audioPath);
    // True from the start until the end of the stream, a pause or the stop.
    bool IsVideoPlaying(tVideoHndl handle) const;
    // Stops picture and sound at once, the picture staying on the screen.
    void PauseVideo(tVideoHndl handle);
    // Goes on from where the pause stopped, picture and sound together.
    void ResumeVideo(tVideoHndl handle);
    // Ends the playback: the sound stops and the picture is gone from the next frame on.
    void StopVideo(tVideoHndl handle);

    bool GetVideoInfo(tVideoHndl handle, tVideoInfo& info) const;
    // Milliseconds of the video played (the time of the picture on the screen).
    std::uint32_t GetVideoTime(tVideoHndl handle) const;
};

} // namespace Tavi
} // namespace Vornak

#endif
