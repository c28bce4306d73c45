#ifndef PLATFORM_AUDIO_H
#define PLATFORM_AUDIO_H

#include <cstdint>
#include <string>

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

} // namespace audio
} // namespace platform

#endif
