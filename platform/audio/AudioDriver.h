#ifndef PLATFORM_AUDIODRIVER_H
#define PLATFORM_AUDIODRIVER_H

#include <cstddef>
#include <cstdint>

// The table each audio backend fills; the service (AudioService.cpp) picks one when it
// opens and calls nothing else of the backend.
namespace platform {
namespace audio {

class AudioService;

struct AudioDevice {
    std::uint32_t rate = 44100;      // output frames per second; Open may change it
    AudioService* service = nullptr; // whom the backend asks for mixed frames
    void* driverData = nullptr;      // the backend's own state
};

struct AudioDriver {
    const char* name;
    // Starts the output; false when it cannot (the service then falls back to headless).
    bool (*Open)(AudioDevice* device);
    // Stops the output; called without the service lock, so a device thread can finish.
    void (*Close)(AudioDevice* device);
    // Called with the service lock held before every service call and on each tick of
    // the service thread: a backend driven by the clock mixes up to the clock here.
    void (*Advance)(AudioDevice* device);
    // Milliseconds between the service thread's ticks; 0 when it need not tick.
    unsigned tickMs;
};

extern const AudioDriver g_HeadlessAudioDriver;
extern const AudioDriver g_SdlAudioDriver;

} // namespace audio
} // namespace platform

#endif
