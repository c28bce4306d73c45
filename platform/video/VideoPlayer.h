#ifndef PLATFORM_VIDEOPLAYER_H
#define PLATFORM_VIDEOPLAYER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioTypes.h"
#include "platform/video/OggTheoraReader.h"
#include "platform/video/VideoOverlay.h"

namespace Vornak {
namespace Tavi {
class CAudioKiv;
}
} // namespace Vornak

namespace platform {
namespace video {

// One video being played. Its time is the kernel clock since the start, less the time
// spent paused; the frame of slot n (by the stream's granule positions) is shown from
// n / fps seconds on, and the sound track, started through the audio service at the same
// clock reading with its first sample placed by its own granule positions, and paused
// and resumed with the picture, keeps in step with it (the reader places what follows a
// lost page by its granule positions too). Frames are read only when a clock reading
// asks for them, so under the manual clock what is shown depends on nothing but the
// clock. The playback ends when the time passes the last frame; the last picture stays
// on the screen until the player goes.
class VideoPlayer {
public:
    // Null, with a debug line, when the video cannot be read. An empty audio path means
    // no sound track; one that cannot play leaves the video silent.
    static std::unique_ptr<VideoPlayer> Start(const std::string& videoPath, const std::string& audioPath,
                                              std::uint32_t nowMs);
    // Stops the sound track.
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Reads the frames due at nowMs; ends the playback at the end of the stream.
    void Advance(std::uint32_t nowMs);
    // Playing: started, not paused and not ended.
    bool IsPlaying() const { return !m_ended && !m_paused; }
    bool IsEnded() const { return m_ended; }
    // Picture and sound stop at once; the paused picture stays on the screen.
    void Pause(std::uint32_t nowMs);
    void Resume(std::uint32_t nowMs);
    // Milliseconds played at nowMs (the clock stands still while paused, and at the
    // video's end once it ended).
    std::uint32_t PlayedMs(std::uint32_t nowMs) const;
    const VideoFormat& Format() const { return m_reader->Format(); }
    Vornak::Tavi::tAudioID SoundId() const { return m_soundId; }

    // Draws the current picture over the surface (GL context current).
    void Draw(std::uint32_t surfaceWidth, std::uint32_t surfaceHeight);
    // Frees the GL texture (with the context that drew still current).
    void ReleaseGl() { m_overlay.Release(); }

private:
    VideoPlayer(std::unique_ptr<OggTheoraReader> reader, std::uint32_t nowMs);
    void StartSound(const std::string& audioPath);
    void Finish();
    bool SoundPlaying() const;

    std::unique_ptr<OggTheoraReader> m_reader;
    std::unique_ptr<Vornak::Tavi::CAudioKiv> m_audio;
    Vornak::Tavi::tAudioID m_soundId;
    std::uint32_t m_startMs;
    std::uint32_t m_pausedMs; // time spent paused before the current pause
    std::uint32_t m_pauseStartMs;
    std::uint32_t m_endMs; // the time played when the last frame's time ran out
    bool m_paused;
    bool m_ended;
    bool m_pictureStale; // a frame was read since the overlay last took a picture
    std::vector<std::uint8_t> m_rgba;
    VideoOverlay m_overlay;
};

} // namespace video
} // namespace platform

#endif
