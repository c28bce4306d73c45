#ifndef PLATFORM_AUDIOMIXER_H
#define PLATFORM_AUDIOMIXER_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioTypes.h"
#include "platform/audio/ClipConversion.h"
#include "platform/audio/ClipSource.h"
#include "platform/audio/MemoryClipSource.h"
#include "platform/audio/IEventListener.h"

namespace platform {
namespace audio {

// A clip that ended, for its finished-clip message.
struct ClipEnd {
    Vornak::Tavi::tAudioID id;
    Vornak::Tavi::IEventListener* listener; // null: the default listener
    Vornak::Tavi::tAudioPayload payload;
};

struct ClipParams {
    std::uint8_t volume = 100;
    Vornak::Tavi::tAudioPriority priority = 0;
    std::int8_t pan = 0;
    Vornak::Tavi::IEventListener* listener = nullptr;
    Vornak::Tavi::tAudioPayload payload = 0;
    Vornak::Tavi::tAudioOptionsFlags options = Vornak::Tavi::kAudioOptionsDoneMsgAfterComplete;
};

// Mixes the playing clips into signed 16-bit stereo at the output rate. A clip at
// another rate is converted band-limited (libspeexdsp, RateConverter): a streamed clip
// as it plays, a memory clip through one conversion shared by every clip playing the
// same samples (ClipConversion). Each clip's frames depend only on its samples, so the
// same calls give the same output however it is cut into blocks. Not thread-safe: the
// service locks. Every operation that ends clips appends them to ends, in the order they
// ended; clips that asked for no message are not listed.
class AudioMixer {
public:
    static constexpr std::size_t kMaxVoices = 32;

    explicit AudioMixer(std::uint32_t outputRate);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    std::uint32_t OutputRate() const { return m_outputRate; }
    // Before any clip starts (clips already playing keep the rate they were started at).
    void SetOutputRate(std::uint32_t rate);

    // kNoAudioID when the source is null or empty, or every voice holds a clip of higher
    // priority; otherwise a fresh id (a clip pushed out for it is in ends).
    Vornak::Tavi::tAudioID Start(std::unique_ptr<ClipSource> source, const ClipParams& params,
                                 std::vector<ClipEnd>& ends);
    // Signed 16-bit samples that stay the caller's until the clip ends; the same as Start
    // with a MemoryClipSource, but sharing the conversion with the clips already playing
    // the same samples.
    Vornak::Tavi::tAudioID StartMemory(const MemoryClipSource& samples, const ClipParams& params,
                                       std::vector<ClipEnd>& ends);
    void Stop(Vornak::Tavi::tAudioID id, bool suppressMessage, std::vector<ClipEnd>& ends);
    void StopAll(std::vector<ClipEnd>& ends);

    void Pause(Vornak::Tavi::tAudioID id);
    void Resume(Vornak::Tavi::tAudioID id);
    void PauseAll() { m_paused = true; }
    void ResumeAll() { m_paused = false; }
    bool IsPaused() const { return m_paused; }

    bool IsPlaying(Vornak::Tavi::tAudioID id) const;
    bool IsAnyPlaying() const { return !m_clips.empty(); }
    std::size_t ClipCount() const { return m_clips.size(); }
    std::uint32_t TimeMs(Vornak::Tavi::tAudioID id) const;

    void SetVolume(Vornak::Tavi::tAudioID id, std::uint8_t volume);
    std::uint8_t Volume(Vornak::Tavi::tAudioID id) const;
    void SetPan(Vornak::Tavi::tAudioID id, std::int8_t pan);
    std::int8_t Pan(Vornak::Tavi::tAudioID id) const;
    void SetPriority(Vornak::Tavi::tAudioID id, Vornak::Tavi::tAudioPriority priority);
    Vornak::Tavi::tAudioPriority Priority(Vornak::Tavi::tAudioID id) const;
    void SetMasterVolume(std::uint8_t volume) { m_masterVolume = volume; }
    std::uint8_t MasterVolume() const { return m_masterVolume; }

    // Clips that named the listener end without a message from now on.
    void ForgetListener(const Vornak::Tavi::IEventListener* listener);

    // Mixes frames stereo frames into out (2 * frames samples).
    void Mix(std::int16_t* out, std::size_t frames, std::vector<ClipEnd>& ends);

private:
    struct Clip;
    struct ConversionKey {
        const void* data;
        std::size_t frames;
        unsigned channels;
        std::uint32_t rate;
        bool looped;
        bool operator<(const ConversionKey& other) const;
    };

    // The clip's source as the mixer reads it: looped as asked, at the output rate.
    std::unique_ptr<ClipSource> Prepare(std::unique_ptr<ClipSource> source, const ClipParams& params) const;
    std::shared_ptr<ClipConversion> SharedConversion(const MemoryClipSource& samples, bool looped);
    Vornak::Tavi::tAudioID StartPrepared(std::unique_ptr<ClipSource> source, const ClipParams& params,
                                         std::vector<ClipEnd>& ends);
    Clip* Find(Vornak::Tavi::tAudioID id) const;
    // Renders up to frames of one clip into the accumulator; false when the clip ended,
    // with endFrame the index of its last rendered frame plus one.
    bool Render(Clip& clip, std::int32_t* accumulator, std::size_t frames, std::size_t& endFrame);
    void Remove(std::size_t index, bool message, std::vector<ClipEnd>& ends);
    Vornak::Tavi::tAudioID NextId();

    std::uint32_t m_outputRate;
    std::vector<std::unique_ptr<Clip>> m_clips; // in start order
    std::vector<std::int32_t> m_accumulator;
    // Conversions live as long as a clip reads them.
    std::map<ConversionKey, std::weak_ptr<ClipConversion>> m_conversions;
    Vornak::Tavi::tAudioID m_lastId = 0;
    std::uint64_t m_startCounter = 0;
    std::uint8_t m_masterVolume = 100;
    bool m_paused = false;
};

} // namespace audio
} // namespace platform

#endif
