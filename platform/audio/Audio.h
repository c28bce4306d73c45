#ifndef PLATFORM_AUDIO_H
#define PLATFORM_AUDIO_H

#include <cstdint>
#include <string>
#include <vector>

// The audio service's portable front, for the host and tests. The service opens with
// the first CAudioKiv and closes with the last; the backend is taken from
// platform::Profile().backend when it opens:
//   headless  nothing is played; the mix advances with the kernel clock (real or manual),
//             so under the manual clock the mixed samples depend only on the calls made
//             and the clock readings at each call
//   window    an SDL2 audio device (SDL_AUDIODRIVER picks SDL's driver); when it cannot
//             open, the service mixes headless instead
// Every call here does nothing (false, 0, "") while the service is closed.
namespace platform {
namespace audio {

bool IsOpen();
// "headless" or "window".
const char* BackendName();
std::uint32_t OutputRate();
// Frames mixed since the service opened (headless: up to the clock's reading now).
std::uint64_t MixedFrames();

// Headless: mixes up to the clock's reading now. Then, for every backend, waits until
// each finished-clip message produced so far has been handed to its listener. Not for
// use inside a listener's Notify (it returns at once there).
void Sync();

// Writes everything mixed from now on to a signed 16-bit stereo ".wav" at the output
// rate (a capture already running is finished first). False when the file cannot be
// made. With the headless backend the capture holds the silence between clips too.
bool StartCapture(const std::string& path);
// Completes the file's header and closes it; false when none ran or writing failed.
bool StopCapture();

// What happened to clips, in order, since the service opened or the log was cleared: for
// tests and headless runs to read which clips a title started and stopped.
struct ClipEvent {
    enum Kind { kStarted, kStopped, kEnded };
    Kind kind;
    std::uint32_t id;        // 0 for a stop of every clip
    std::string path;        // streamed clips: the file as given
    const void* data;        // memory clips: the samples as given (null for streamed ones)
    std::uint32_t bytes;     // memory clips: the data size
    std::uint32_t timeMs;    // the kernel clock when it happened
};
std::vector<ClipEvent> ClipLog();
void ClearClipLog();

} // namespace audio
} // namespace platform

#endif
