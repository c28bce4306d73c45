// The window backend's output: an SDL2 audio device that pulls mixed blocks on SDL's
// audio thread. Only the audio subsystem is started and stopped here; the display
// service owns SDL's video.
#include <SDL.h>
#include <dlfcn.h>

#include <cstring>

#include "platform/audio/AudioDriver.h"
#include "platform/audio/AudioService.h"
#include "platform/debug/Report.h"
#include "platform/kernel/ManualClock.h"

namespace platform {
namespace audio {

namespace {

struct SdlState {
    SDL_AudioDeviceID device = 0;
};

// ALSA's library writes about ten lines of its own to standard error when it finds no
// sound card, before SDL reports the failure; the failure is reported once, by SDL's
// message and the host. While this object lives, the library's error output goes
// nowhere (when SDL plays through ALSA, which it loaded, so nothing is loaded here).
class QuietAlsa {
public:
    QuietAlsa() {
        const char* driver = SDL_GetCurrentAudioDriver();
        if (!driver || std::strcmp(driver, "alsa") != 0) return;
        m_library = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
        if (!m_library) return;
        m_setHandler = reinterpret_cast<SetHandler>(dlsym(m_library, "snd_lib_error_set_handler"));
        if (m_setHandler) m_setHandler(&Discard);
    }
    ~QuietAlsa() {
        // A null handler is the library's own again.
        if (m_setHandler) m_setHandler(nullptr);
        if (m_library) dlclose(m_library);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    typedef void (*Handler)(const char* file, int line, const char* function, int error, const char* format, ...);
    typedef int (*SetHandler)(Handler handler);

    static void Discard(const char*, int, const char*, int, const char*, ...) {}

    void* m_library = nullptr;
    SetHandler m_setHandler = nullptr;
};

void SDLCALL SdlPull(void* userdata, Uint8* stream, int length) {
    AudioService* service = static_cast<AudioService*>(userdata);
    // Signed 16-bit stereo was asked for and SDL converts, so a block is whole frames.
    service->MixFromDevice(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 4);
}

// Every refusal below ends in the service's fall-back to mixing headless, which the host
// tells the user in one line of its own; the reasons go to the debug log only.
bool SdlOpen(AudioDevice* device) {
    // A sound card plays in real time; a run on the manual clock mixes to that clock
    // instead (the service falls back to headless), so that it repeats.
    if (IsManualClock()) {
        Note("audio: the manual clock is on; the window's sound is mixed to it, not played");
        return false;
    }
    // As the display: the stop signals are the program's, not SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Note("audio: SDL audio did not start: %s", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = SdlPull;
    want.userdata = device->service;
    SDL_AudioSpec have;
    SDL_zero(have);
    SDL_AudioDeviceID id = 0;
    {
        const QuietAlsa quiet;
        id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (id == 0 || have.freq <= 0) {
        Note("audio: no SDL audio device: %s", SDL_GetError());
        if (id != 0) SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SdlState* state = new SdlState();
    state->device = id;
    device->rate = static_cast<std::uint32_t>(have.freq);
    device->driverData = state;
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void SdlClose(AudioDevice* device) {
    SdlState* state = static_cast<SdlState*>(device->driverData);
    if (!state) return;
    // Returns once SDL's audio thread has left the pull callback for good.
    SDL_CloseAudioDevice(state->device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    delete state;
    device->driverData = nullptr;
}

void SdlAdvance(AudioDevice*) {}

} // namespace

const AudioDriver g_SdlAudioDriver = {"window", SdlOpen, SdlClose, SdlAdvance, 0};

} // namespace audio
} // namespace platform
