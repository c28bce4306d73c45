/*
 * Brings loaded clips to the one format the device is handed. ToDevice copies a clip already in
 * that format; otherwise it checks the format, rate and resulting size, averages the channels in
 * DownMix, changes the rate in Resample and stores the result as bytes. The checks come first
 * because the size estimate and DownMix divide by values they do not test themselves.
 */
#include "engine/sound/SampleConverter.h"

#include <speex/speex_resampler.h>

#include <memory>

#include "engine/core/AutomationPrintf.h"
#include "engine/sound/WavReader.h"

namespace mw {

namespace {

// Loading is rare and off the mixing path: a quality meant for music.
const int kQuality = SPEEX_RESAMPLER_QUALITY_DESKTOP;

struct ResamplerDeleter {
    void operator()(SpeexResamplerState* state) const { speex_resampler_destroy(state); }
};

// One sample of the given byte size, as signed 16-bit: 8-bit PCM is unsigned.
std::int32_t SampleAt(const unsigned char* p, unsigned bytes) {
    // Bytes are little-endian, and wider samples lose their low bytes without rounding. An 8-bit 0
    // becomes -32768, 128 becomes 0 and 255 becomes 32512. The default case means 4 bytes, since
    // ToDevice lets no more than 32 bits through.
    switch (bytes) {
    case 1: return (static_cast<std::int32_t>(p[0]) - 128) * 256;
    case 2: return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    case 3: return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[1] | (p[2] << 8)));
    default: return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[2] | (p[3] << 8)));
    }
}

// Names the format the file declared, so it reads channels and bitsPerSample rather than
// SampleChannels and SampleBits, which the conversion works with.
std::string Describe(const WavClip& clip) {
    std::string channels = clip.channels == 1   ? "mono"
                           : clip.channels == 2 ? "stereo"
                                                : std::to_string(clip.channels) + " channels";
    const std::string kind =
        clip.tag == WavClip::kTagImaAdpcm ? "IMA ADPCM" : std::to_string(clip.bitsPerSample) + "-bit PCM";
    return std::to_string(clip.rate) + " Hz " + channels + " " + kind;
}

} // namespace

bool SampleConverter::IsDeviceFormat(const WavClip& clip) {
    return clip.SampleChannels() == 1 && clip.SampleBits() == 16 && clip.rate == kDeviceRate;
}

// Needs at least one channel and one bit per sample, or it divides by zero. 12-bit samples take 2
// bytes, and a partial frame at the end is dropped.
std::vector<std::int16_t> SampleConverter::DownMix(const WavClip& clip) {
    const unsigned channels = clip.SampleChannels();
    const unsigned bytes = (clip.SampleBits() + 7) / 8;
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * bytes;
    const std::size_t frames = clip.samples.size() / frameBytes;
    std::vector<std::int16_t> mono(frames);
    const unsigned char* p = clip.samples.data();
    for (std::size_t f = 0; f < frames; ++f, p += frameBytes) {
        std::int64_t sum = 0;
        for (unsigned c = 0; c < channels; ++c) sum += SampleAt(p + c * bytes, bytes);
        // The mean of 16-bit values fits 16 bits again, and the division cuts toward zero: -3 and
        // 0 give -1.
        mono[f] = static_cast<std::int16_t>(sum / static_cast<std::int64_t>(channels));
    }
    return mono;
}

std::vector<std::int16_t> SampleConverter::Resample(const std::vector<std::int16_t>& in, std::uint32_t from,
                                                    std::uint32_t to) {
    if (from == to || in.empty() || from == 0 || to == 0) return in;
    // Adding half of from rounds to the nearest frame: 1000 frames from 22050 to 16000 Hz come to
    // 725.6 and give 726.
    const std::uint64_t frames = (static_cast<std::uint64_t>(in.size()) * to + from / 2) / from;
    int error = 0;
    std::unique_ptr<SpeexResamplerState, ResamplerDeleter> state(speex_resampler_init(1, from, to, kQuality, &error));
    if (!state) return std::vector<std::int16_t>();
    // The output starts with the first input frame, not with the filter's delay.
    speex_resampler_skip_zeros(state.get());
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    // After the input, silence pushes the filter's tail out.
    const std::vector<std::int16_t> silence(speex_resampler_get_input_latency(state.get()) + 16, 0);
    std::size_t inPos = 0;
    std::size_t outPos = 0;
    while (outPos < out.size()) {
        const bool tail = inPos >= in.size();
        const spx_int16_t* source = tail ? silence.data() : in.data() + inPos;
        spx_uint32_t inLen = static_cast<spx_uint32_t>(tail ? silence.size() : in.size() - inPos);
        spx_uint32_t outLen = static_cast<spx_uint32_t>(out.size() - outPos);
        // inLen and outLen go in as the amounts offered and come back as what was consumed and
        // produced, so both positions advance by the returned values.
        speex_resampler_process_int(state.get(), 0, source, &inLen, out.data() + outPos, &outLen);
        if (!tail) inPos += inLen;
        outPos += outLen;
        if (tail && outLen == 0) break; // cannot happen with silence fed; never spin
    }
    out.resize(outPos);
    return out;
}

bool SampleConverter::ToDevice(const WavClip& clip, const std::string& name, std::vector<unsigned char>& out) {
    out.clear();
    if (clip.samples.empty()) return true;
    if (IsDeviceFormat(clip)) {
        out = clip.samples;
        return true;
    }
    const unsigned bits = clip.SampleBits();
    if (clip.SampleChannels() == 0 || bits == 0 || bits > 32) {
        RefuseAsset("SoundBuffer::Load", name.c_str(), "cannot convert %s", Describe(clip).c_str());
        return false;
    }
    if (clip.rate < kMinRate || clip.rate > kMaxRate) {
        RefuseAsset("SoundBuffer::Load", name.c_str(), "sample rate %u Hz is outside %u..%u", clip.rate, kMinRate,
                    kMaxRate);
        return false;
    }
    const std::uint64_t inFrames = clip.samples.size() / ((bits + 7) / 8 * clip.SampleChannels());
    // Worked out in 64 bits before any conversion memory is taken. At 1000 Hz each frame becomes
    // 16, so 2097152 frames reach exactly 64 MiB and pass, while one more is refused.
    if (inFrames * kDeviceRate / clip.rate * 2 > kMaxDeviceBytes) {
        RefuseAsset("SoundBuffer::Load", name.c_str(), "%llu frames at %u Hz are too long for a memory clip",
                    static_cast<unsigned long long>(inFrames), clip.rate);
        return false;
    }
    const std::vector<std::int16_t> mono = Resample(DownMix(clip), clip.rate, kDeviceRate);
    out.resize(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        // Splitting by shifts stores the low byte first whatever the host's byte order.
        const std::uint16_t u = static_cast<std::uint16_t>(mono[i]);
        out[2 * i] = static_cast<unsigned char>(u);
        out[2 * i + 1] = static_cast<unsigned char>(u >> 8);
    }
    AutomationPrintf("SoundBuffer::Load: converted %s to %u Hz mono 16-bit PCM [%s]", Describe(clip).c_str(),
                     kDeviceRate, name.c_str());
    return true;
}

} // namespace mw
