/*
 * Keeps the playing clips as voices and sums them into 16-bit stereo blocks. A start wraps the
 * samples in a chain of sources (loop, rate conversion), reads the first frames and, when all
 * voices are taken, pushes out the clip of lowest priority. Mix renders each clip into a 32-bit
 * accumulator, removes those that ran out and then clamps the sums. All ends pass through Remove,
 * which appends to the caller's ends list.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <tuple>

#include "platform/audio/ConvertedClipSource.h"
#include "platform/audio/LoopedSource.h"
#include "platform/audio/ResampledSource.h"

namespace platform {
namespace audio {

using Vornak::Tavi::tAudioID;
using Vornak::Tavi::kNoAudioID;

namespace {

// Frames a starting clip reads ahead.
const std::size_t kFirstRead = 512;

} // namespace

// One voice. It enters m_clips only after its first read succeeded, and Render reads ahead
// whenever the run is used up, so a listed clip has a frame ready between blocks.
struct AudioMixer::Clip {
    tAudioID id = 0;
    ClipParams params;
    bool message = true; // a finished-clip message is due when it ends
    bool paused = false;
    std::unique_ptr<ClipSource> source; // at the output rate, looped as asked
    FrameRun run;                       // frames read and not played yet: one at least
    std::uint64_t framesPlayed = 0;
    // Settles which of two clips comes first when both end on the same frame.
    std::uint64_t order = 0;
};

// Samples are told apart by address and format, not by content. Looped and unlooped uses get
// separate conversions.
bool AudioMixer::ConversionKey::operator<(const ConversionKey& other) const {
    return std::tie(data, frames, channels, rate, looped) <
           std::tie(other.data, other.frames, other.channels, other.rate, other.looped);
}

// The rate must never be 0, because TimeMs divides by it.
AudioMixer::AudioMixer(std::uint32_t outputRate) : m_outputRate(outputRate ? outputRate : 44100) {}

AudioMixer::~AudioMixer() {}

void AudioMixer::SetOutputRate(std::uint32_t rate) {
    if (rate != 0) m_outputRate = rate;
}

AudioMixer::Clip* AudioMixer::Find(tAudioID id) const {
    for (const auto& clip : m_clips)
        if (clip->id == id) return clip.get();
    return nullptr;
}

// The counter may wrap round, so the two reserved values and the ids of clips still playing are
// passed over.
tAudioID AudioMixer::NextId() {
    for (;;) {
        ++m_lastId;
        if (m_lastId == 0 || m_lastId == kNoAudioID) continue;
        if (!Find(m_lastId)) return m_lastId;
    }
}

// Builds the chain from the inside out: source, then loop, then resampler. A source already at the
// output rate that cannot change it is read directly.
std::unique_ptr<ClipSource> AudioMixer::Prepare(std::unique_ptr<ClipSource> source, const ClipParams& params) const {
    // Looped below the conversion, so that the passes join inside the filter.
    if (params.options & Vornak::Tavi::kAudioOptionsLooped)
        source.reset(new LoopedSource(std::move(source), params.payload));
    // A chain that starts at the output's rate still needs converting from its next link.
    if (source->Rate() != m_outputRate || source->RateMayChange())
        source.reset(new ResampledSource(std::move(source), m_outputRate));
    return source;
}

// The map holds weak pointers, so a conversion lives through the clips that read it. Dead entries
// are swept on each call, which keeps the map from growing with every sample ever played.
std::shared_ptr<ClipConversion> AudioMixer::SharedConversion(const MemoryClipSource& samples, bool looped) {
    for (auto it = m_conversions.begin(); it != m_conversions.end();) {
        if (it->second.expired()) {
            it = m_conversions.erase(it);
        } else {
            ++it;
        }
    }
    const ConversionKey key{samples.Data(), samples.FrameCount(), samples.Channels(), samples.Rate(), looped};
    // A new key gets an empty weak pointer whose lock gives null, so it takes the same path as an
    // expired one.
    std::weak_ptr<ClipConversion>& entry = m_conversions[key];
    std::shared_ptr<ClipConversion> conversion = entry.lock();
    if (!conversion) {
        conversion = std::make_shared<ClipConversion>(samples, m_outputRate, looped);
        entry = conversion;
    }
    return conversion;
}

tAudioID AudioMixer::Start(std::unique_ptr<ClipSource> source, const ClipParams& params,
                           std::vector<ClipEnd>& ends) {
    if (!source || source->Rate() == 0) return kNoAudioID;
    return StartPrepared(Prepare(std::move(source), params), params, ends);
}

tAudioID AudioMixer::StartMemory(const MemoryClipSource& samples, const ClipParams& params,
                                 std::vector<ClipEnd>& ends) {
    if (samples.Rate() == 0 || samples.FrameCount() == 0) return kNoAudioID;
    // Nothing to convert, so nothing to share: a plain copy of the source goes through Start.
    if (samples.Rate() == m_outputRate)
        return Start(std::unique_ptr<ClipSource>(new MemoryClipSource(samples)), params, ends);
    const bool looped = (params.options & Vornak::Tavi::kAudioOptionsLooped) != 0;
    std::unique_ptr<ClipSource> source(new ConvertedClipSource(SharedConversion(samples, looped), m_outputRate));
    // Here the loop sits above the conversion, the reverse of Prepare. The conversion is told of
    // the looping instead, and the loop's position stays private to this clip.
    if (looped) source.reset(new LoopedSource(std::move(source), params.payload));
    return StartPrepared(std::move(source), params, ends);
}

tAudioID AudioMixer::StartPrepared(std::unique_ptr<ClipSource> source, const ClipParams& params,
                                   std::vector<ClipEnd>& ends) {
    std::unique_ptr<Clip> clip(new Clip());
    clip->params = params;
    clip->message = (params.options & Vornak::Tavi::kAudioOptionsDoneMsgAfterComplete) != 0;
    clip->source = std::move(source);
    // A clip that has no first frame does not start.
    if (clip->source->Read(clip->run, kFirstRead) == 0) return kNoAudioID;

    // Tested only after the first read, so an empty source cannot push a playing clip out.
    if (m_clips.size() >= kMaxVoices) {
        std::size_t lowest = 0;
        // The strict comparison keeps the first of equals, which is the oldest clip. With
        // priorities 5, 3, 3 the clip at index 1 goes.
        for (std::size_t i = 1; i < m_clips.size(); ++i)
            if (m_clips[i]->params.priority < m_clips[lowest]->params.priority) lowest = i;
        // An equal priority gives way to the newcomer: against a lowest of 3, a clip of 3 gets the
        // voice and one of 2 is refused.
        if (m_clips[lowest]->params.priority > params.priority) return kNoAudioID;
        Remove(lowest, true, ends);
    }
    clip->id = NextId();
    clip->order = m_startCounter++;
    const tAudioID id = clip->id;
    m_clips.push_back(std::move(clip));
    return id;
}

// The message is listed before the erase, which destroys the clip that the reference names.
// Erasing in place keeps m_clips in start order, as the choice of the oldest clip needs.
void AudioMixer::Remove(std::size_t index, bool message, std::vector<ClipEnd>& ends) {
    const Clip& clip = *m_clips[index];
    if (message && clip.message) ends.push_back(ClipEnd{clip.id, clip.params.listener, clip.params.payload});
    m_clips.erase(m_clips.begin() + static_cast<std::ptrdiff_t>(index));
}

// An id that is not playing changes nothing and adds nothing to ends.
void AudioMixer::Stop(tAudioID id, bool suppressMessage, std::vector<ClipEnd>& ends) {
    for (std::size_t i = 0; i < m_clips.size(); ++i) {
        if (m_clips[i]->id == id) {
            Remove(i, !suppressMessage, ends);
            return;
        }
    }
}

void AudioMixer::StopAll(std::vector<ClipEnd>& ends) {
    while (!m_clips.empty()) Remove(0, true, ends);
}

// A paused clip keeps its voice and still counts as playing; Mix just skips it.
void AudioMixer::Pause(tAudioID id) {
    if (Clip* clip = Find(id)) clip->paused = true;
}

void AudioMixer::Resume(tAudioID id) {
    if (Clip* clip = Find(id)) clip->paused = false;
}

bool AudioMixer::IsPlaying(tAudioID id) const {
    return Find(id) != nullptr;
}

// Counts the frames mixed, so pauses add nothing and repeated passes keep adding. At 44100, 66150
// frames give 66150 * 1000 / 44100 = 1500 ms.
std::uint32_t AudioMixer::TimeMs(tAudioID id) const {
    const Clip* clip = Find(id);
    if (!clip) return 0;
    return static_cast<std::uint32_t>(clip->framesPlayed * 1000u / m_outputRate);
}

void AudioMixer::SetVolume(tAudioID id, std::uint8_t volume) {
    if (Clip* clip = Find(id)) clip->params.volume = volume;
}

// An unknown id gives 0, which a silent clip gives too.
std::uint8_t AudioMixer::Volume(tAudioID id) const {
    const Clip* clip = Find(id);
    return clip ? clip->params.volume : 0;
}

void AudioMixer::SetPan(tAudioID id, std::int8_t pan) {
    if (Clip* clip = Find(id)) clip->params.pan = pan;
}

std::int8_t AudioMixer::Pan(tAudioID id) const {
    const Clip* clip = Find(id);
    return clip ? clip->params.pan : 0;
}

void AudioMixer::SetPriority(tAudioID id, Vornak::Tavi::tAudioPriority priority) {
    if (Clip* clip = Find(id)) clip->params.priority = priority;
}

Vornak::Tavi::tAudioPriority AudioMixer::Priority(tAudioID id) const {
    const Clip* clip = Find(id);
    return clip ? clip->params.priority : 0;
}

// Null would match the clips that rely on the default listener and silence them, hence the early
// return.
void AudioMixer::ForgetListener(const Vornak::Tavi::IEventListener* listener) {
    if (!listener) return;
    for (auto& clip : m_clips)
        if (clip->params.listener == listener) clip->message = false;
}

namespace {

// Adds frames of a run to the accumulator, with gains as 16.16 (at most 1.0). A 16-bit
// sample times such a gain fits 32 bits; wider ones are worked out in 64.
template <typename Product, typename Sample>
void AddRun(const Sample* samples, unsigned channels, std::size_t frames, std::int32_t* accumulator,
            Product leftGain, Product rightGain) {
    // Mono feeds both sides, each with its own gain. At full gain a sample of -32768 makes -32768
    // * 65536 = -2147483648, which just fits 32 bits.
    if (channels == 1) {
        for (std::size_t i = 0; i < frames; ++i) {
            const Product s = samples[i];
            accumulator[2 * i] += static_cast<std::int32_t>(s * leftGain / 65536);
            accumulator[2 * i + 1] += static_cast<std::int32_t>(s * rightGain / 65536);
        }
    } else {
        for (std::size_t i = 0; i < frames; ++i) {
            accumulator[2 * i] += static_cast<std::int32_t>(Product(samples[2 * i]) * leftGain / 65536);
            accumulator[2 * i + 1] += static_cast<std::int32_t>(Product(samples[2 * i + 1]) * rightGain / 65536);
        }
    }
}

} // namespace

// Plays the clip run by run until the block is full or the source gives no more. With 100 frames
// left and a block of 512, it returns false with endFrame 100.
bool AudioMixer::Render(Clip& clip, std::int32_t* accumulator, std::size_t frames, std::size_t& endFrame) {
    // Gains as 16.16: volume and master volume 0..100 each, the pan taking one side down.
    const std::int64_t volume = std::min<std::int64_t>(clip.params.volume, 100);
    const std::int64_t master = std::min<std::int64_t>(m_masterVolume, 100);
    const std::int64_t pan = std::max<std::int64_t>(-100, std::min<std::int64_t>(100, clip.params.pan));
    // The divisor is 100 * 100 * 100. Volume 50, master 100 and pan 50 give a left gain of 50 *
    // 100 * 50 * 65536 / 1000000 = 16384, a quarter, and a right gain of 32768, a half.
    const std::int64_t leftGain = volume * master * (100 - std::max<std::int64_t>(pan, 0)) * 65536 / 1000000;
    const std::int64_t rightGain = volume * master * (100 + std::min<std::int64_t>(pan, 0)) * 65536 / 1000000;

    std::size_t done = 0;
    for (;;) {
        FrameRun& run = clip.run;
        const std::size_t n = std::min(run.frames, frames - done);
        // The run carries either 16-bit or wider samples, and a null samples pointer selects the
        // wider ones.
        if (run.samples) {
            AddRun<std::int32_t>(run.samples, run.channels, n, accumulator + 2 * done,
                                 static_cast<std::int32_t>(leftGain), static_cast<std::int32_t>(rightGain));
            run.samples += n * run.channels;
        } else {
            AddRun<std::int64_t>(run.wideSamples, run.channels, n, accumulator + 2 * done, leftGain, rightGain);
            run.wideSamples += n * run.channels;
        }
        run.frames -= n;
        clip.framesPlayed += n;
        done += n;
        // The clip ends in the block that plays its last frame: the next one is read
        // ahead (as many as this block had, when the block is done).
        if (run.frames == 0 && clip.source->Read(run, done < frames ? frames - done : frames) == 0) {
            endFrame = done;
            return false;
        }
        // Tested after the read-ahead, so the next block starts with frames in hand.
        if (done == frames) return true;
    }
}

// While the whole mixer is paused the block is silence and no clip moves on.
void AudioMixer::Mix(std::int16_t* out, std::size_t frames, std::vector<ClipEnd>& ends) {
    if (m_paused || m_clips.empty()) {
        std::fill(out, out + 2 * frames, std::int16_t(0));
        return;
    }
    // Sums are kept wide and clamped once at the end, so loud clips may cancel out. 32 voices of
    // full 16-bit samples reach 32 * 32768 = 1048576 at most.
    m_accumulator.assign(2 * frames, 0);

    struct Ended {
        std::size_t frame;
        std::uint64_t order;
        tAudioID id;
    };
    // Ended clips are only noted during the loop, since removing one would shift the vector being
    // walked.
    std::vector<Ended> ended;
    for (auto& clip : m_clips) {
        if (clip->paused) continue;
        std::size_t endFrame = 0;
        if (!Render(*clip, m_accumulator.data(), frames, endFrame)) ended.push_back(Ended{endFrame, clip->order, clip->id});
    }
    // Messages in the order the clips ended, whatever the block size.
    std::sort(ended.begin(), ended.end(), [](const Ended& a, const Ended& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    // Removal goes by id because each erase moves the later indexes.
    for (const Ended& e : ended) Stop(e.id, false, ends);

    for (std::size_t i = 0; i < 2 * frames; ++i) {
        const std::int32_t s = m_accumulator[i];
        // A sum of 40000 becomes 32767 instead of wrapping to a negative sample.
        out[i] = static_cast<std::int16_t>(s > 32767 ? 32767 : (s < -32768 ? -32768 : s));
    }
}

} // namespace audio
} // namespace platform
