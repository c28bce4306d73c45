#ifndef TESTS_ENGINE_SOUND_SOUNDFIXTURE_H
#define TESTS_ENGINE_SOUND_SOUNDFIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/EventSource.h"
#include "engine/core/Settings.h"
#include "engine/files/PathRegistry.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundPlayer.h"
#include "platform/audio/Audio.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"
#include "tools/writers/WavWriter.h"

namespace soundtest {

// A title folder with the audio folders, the search lists, a sound player on the headless
// output and the manual clock: what the title sets up before it plays anything.
class SoundFixture : public testing::Test {
protected:
    SoundFixture() : m_clock(5000) {
        m_profile->backend = platform::Backend::Headless;
        m_profile->titlePath = m_dir.MakeDir("Title");
        m_profile->sharedAudioPath = m_dir.MakeDir("Shared");
        m_profile->dataRoot = m_dir.MakeDir("Players");
        for (const char* folder : {"Audio", "Audio/Music", "Audio/SFX", "Audio/Dialogue", "Audio/Memory"})
            m_dir.MakeDir(std::string("Title/") + folder);
        mw::PathRegistry::Create();
        mw::SoundPlayer::Create(16, false);
        Player()->Initialize("Audio/");
    }
    ~SoundFixture() override {
        if (Player()) Player()->Shutdown();
        mw::SoundPlayer::Destroy();
        mw::PathRegistry::Destroy();
        mw::Settings::Destroy();
    }

    static mw::SoundPlayer* Player() { return mw::SoundPlayer::m_pSoundPlayer; }

    // Writes a file under the title folder (such as "Audio/SFX/Pop.wav").
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
        return m_dir.Write("Title/" + name, bytes);
    }
    // A 16-bit mono PCM clip of ms milliseconds at 16000 Hz, a 440 Hz tone.
    static std::vector<unsigned char> Tone(std::uint32_t ms) {
        return testsupport::MakePcmWav(testsupport::SineWave(ms * 16, 1, 16000, 440.0), 1, 16000);
    }

    // Moves the clock and waits until the audio thread has reported every clip that ended.
    void Advance(std::uint32_t ms) {
        m_clock.Advance(ms);
        platform::audio::Sync();
    }
    // One frame of the game: the clock moves, then the player delivers finished clips.
    void Frame(std::uint32_t ms = 33) {
        Advance(ms);
        Player()->Update(ms);
    }

    // The three ducking settings as the framework title registers them.
    void RegisterDuckSettings(std::uint32_t amount, std::uint32_t step, std::uint32_t level) {
        mw::Settings::Create();
        mw::Settings* s = mw::Settings::s_pSettings;
        s->RegisterU32("Sound Duck Amount", amount, 0, 100, 5, "1.Global");
        s->RegisterU32("Sound Duck Step", step, 1, 10, 1, "1.Global");
        s->RegisterU32("Background Music Level", level, 0, 100, 5, "1.Global");
    }

    testsupport::ProfileScope m_profile;
    testsupport::ManualClockScope m_clock;
    testsupport::TempDir m_dir;
};

// Records what a player tells it, and on which thread.
class PlayerListener : public mw::EventListener<mw::SoundPlayer> {
public:
    void OnEventOccurred(mw::SoundPlayer*, const mw::EventData* data) override {
        codes.push_back(data->type);
        threads.push_back(std::this_thread::get_id());
        if (onEvent) onEvent();
    }
    std::vector<std::uint32_t> codes;
    std::vector<std::thread::id> threads;
    std::function<void()> onEvent;
};

// Records the codes a sound sends.
class SoundListener : public mw::EventListener<mw::Sound> {
public:
    void OnEventOccurred(mw::Sound* sound, const mw::EventData* data) override {
        codes.push_back(data->type);
        if (onEvent) onEvent(sound, data->type);
    }
    std::vector<std::uint32_t> codes;
    std::function<void(mw::Sound*, std::uint32_t)> onEvent;
};

// The peak absolute sample of a captured ".wav" between two times.
inline int CapturedPeak(const std::vector<unsigned char>& wav, std::uint32_t fromMs, std::uint32_t toMs,
                        std::uint32_t rate = 44100) {
    int peak = 0;
    const std::size_t from = 44 + static_cast<std::size_t>(fromMs) * rate / 1000 * 4;
    const std::size_t to = 44 + static_cast<std::size_t>(toMs) * rate / 1000 * 4;
    for (std::size_t i = from; i + 1 < to && i + 1 < wav.size(); i += 2) {
        const int s = static_cast<std::int16_t>(wav[i] | (wav[i + 1] << 8));
        peak = std::max(peak, s < 0 ? -s : s);
    }
    return peak;
}

} // namespace soundtest

#endif
