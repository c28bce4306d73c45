// The audio hot paths: mixing clips into the output, and decoding an IMA ADPCM file when a
// sound loads.
//
// The mix of 32 looping clips (mono, at 16, 22.05 and 44.1 kHz, 1.1 to 2 seconds each, every
// one different) to 44.1 kHz, started as the audio service starts memory clips, beside two
// floors written by hand for the same clips, gains and output:
//  - steady, once every conversion is kept: the engine's mix of 1024 frames against a mix
//    of the already converted buffers;
//  - first pass, while the conversions are made: the engine's first second of output
//    against resampling each clip with libspeexdsp (at the engine's quality) and mixing.
// After the runs the real-time factors (seconds of sound mixed per second) and the ratios
// to the floors are printed from the medians of interleaved repetitions, with their spread.
#include <benchmark/benchmark.h>
#include <speex/speex_resampler.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchReport.h"
#include "engine/sound/WavReader.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipConversion.h"
#include "platform/audio/MemoryClipSource.h"
#include "tests/support/WavWriter.h"

namespace {

using platform::audio::AudioMixer;
using platform::audio::ClipConversion;
using platform::audio::ClipEnd;
using platform::audio::ClipParams;
using platform::audio::MemoryClipSource;

const std::uint32_t kOutputRate = 44100;
const std::size_t kBlock = 1024;
const int kClips = 32;
// The first pass mixes one second, in whole blocks; every clip lasts longer.
const std::size_t kFirstPassBlocks = (kOutputRate + kBlock - 1) / kBlock;

struct Effect {
    std::vector<unsigned char> bytes;
    std::uint32_t rate;
    ClipParams params;
    MemoryClipSource Samples() const { return MemoryClipSource(bytes.data(), bytes.size(), 1, rate); }
};

const std::vector<Effect>& Effects() {
    static const std::vector<Effect> s_effects = [] {
        const std::uint32_t rates[] = {16000, 22050, 44100};
        std::vector<Effect> effects;
        for (int i = 0; i < kClips; ++i) {
            Effect e;
            e.rate = rates[i % 3];
            const std::size_t frames = static_cast<std::size_t>(e.rate * (1.1 + 0.03 * i));
            e.bytes = testsupport::SampleBytes(testsupport::SineWave(frames, 1, e.rate, 200.0 + 37.0 * i, 3000.0));
            e.params.options = Vornak::Tavi::kAudioOptionsDoneMsgAfterComplete | Vornak::Tavi::kAudioOptionsLooped;
            e.params.payload = 0x40000000;
            e.params.pan = static_cast<std::int8_t>(i * 13 % 201 - 100);
            e.params.volume = static_cast<std::uint8_t>(60 + i % 5 * 10);
            effects.push_back(e);
        }
        return effects;
    }();
    return s_effects;
}

void StartAll(AudioMixer& mixer, std::vector<ClipEnd>& ends) {
    for (const Effect& e : Effects()) mixer.StartMemory(e.Samples(), e.params, ends);
}

// The mixer's gains (16.16) for a clip at master volume 100.
void Gains(const ClipParams& p, std::int32_t& left, std::int32_t& right) {
    const std::int64_t volume = std::min<std::int64_t>(p.volume, 100), pan = p.pan;
    left = static_cast<std::int32_t>(volume * 100 * (100 - std::max<std::int64_t>(pan, 0)) * 65536 / 1000000);
    right = static_cast<std::int32_t>(volume * 100 * (100 + std::min<std::int64_t>(pan, 0)) * 65536 / 1000000);
}

// Mono 16-bit samples into the stereo accumulator.
void AddMono(const std::int16_t* s, std::size_t frames, std::int32_t left, std::int32_t right, std::int32_t* acc) {
    for (std::size_t i = 0; i < frames; ++i) {
        acc[2 * i] += s[i] * left / 65536;
        acc[2 * i + 1] += s[i] * right / 65536;
    }
}

void Saturate(const std::vector<std::int32_t>& acc, std::int16_t* out) {
    for (std::size_t i = 0; i < acc.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::max(-32768, std::min(32767, acc[i])));
}

void BM_MixSteady(benchmark::State& state) {
    AudioMixer mixer(kOutputRate);
    std::vector<ClipEnd> ends;
    StartAll(mixer, ends);
    std::vector<std::int16_t> out(2 * kBlock);
    // Three seconds: a whole pass of the longest clip, so every conversion is kept.
    for (std::size_t i = 0; i < 3 * kOutputRate / kBlock; ++i) mixer.Mix(out.data(), kBlock, ends);
    for (auto _ : state) {
        mixer.Mix(out.data(), kBlock, ends);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBlock));
}

// Floor: the same clips already converted, each looped over its buffer and mixed.
void BM_MixSteadyFloor(benchmark::State& state) {
    struct Track {
        std::vector<std::int16_t> samples;
        std::int32_t left, right;
        std::size_t position;
    };
    std::vector<Track> tracks;
    for (const Effect& e : Effects()) {
        Track t;
        const MemoryClipSource source = e.Samples();
        if (e.rate == kOutputRate) {
            for (std::size_t i = 0; i < source.FrameCount(); ++i) t.samples.push_back(static_cast<std::int16_t>(source.Sample(i, 0)));
        } else {
            ClipConversion conversion(source, kOutputRate, true);
            std::int32_t left = 0, right = 0;
            for (std::size_t i = 0; conversion.Frame(i, left, right); ++i) t.samples.push_back(static_cast<std::int16_t>(left));
        }
        Gains(e.params, t.left, t.right);
        t.position = 0;
        tracks.push_back(std::move(t));
    }
    std::vector<std::int32_t> acc(2 * kBlock);
    std::vector<std::int16_t> out(2 * kBlock);
    for (auto _ : state) {
        std::fill(acc.begin(), acc.end(), 0);
        for (Track& t : tracks) {
            for (std::size_t done = 0; done < kBlock;) {
                const std::size_t n = std::min(kBlock - done, t.samples.size() - t.position);
                AddMono(t.samples.data() + t.position, n, t.left, t.right, acc.data() + 2 * done);
                done += n;
                t.position += n;
                if (t.position == t.samples.size()) t.position = 0;
            }
        }
        Saturate(acc, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBlock));
}

void BM_MixFirstPass(benchmark::State& state) {
    std::vector<std::int16_t> out(2 * kBlock);
    std::vector<ClipEnd> ends;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<AudioMixer> mixer(new AudioMixer(kOutputRate));
        StartAll(*mixer, ends);
        state.ResumeTiming();
        for (std::size_t b = 0; b < kFirstPassBlocks; ++b) mixer->Mix(out.data(), kBlock, ends);
        benchmark::DoNotOptimize(out.data());
        state.PauseTiming();
        mixer.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kFirstPassBlocks * kBlock));
}

// Floor: each clip resampled as it plays (one libspeexdsp resampler per clip, fed blocks
// of its samples, looping) and mixed; clips at the output rate mixed as they are.
void BM_MixFirstPassFloor(benchmark::State& state) {
    struct Voice {
        const Effect* effect;
        SpeexResamplerState* resampler;
        std::size_t input;          // next input frame
        std::vector<float> output;  // resampled, not mixed yet
        std::int32_t left, right;
    };
    const std::size_t kIn = 512;
    std::vector<std::int16_t> out(2 * kBlock);
    std::vector<std::int32_t> acc(2 * kBlock);
    std::vector<std::int16_t> block(kBlock);
    std::vector<float> in(kIn), made(2 * kBlock);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Voice> voices;
        for (const Effect& e : Effects()) {
            Voice v;
            v.effect = &e;
            const MemoryClipSource source = e.Samples();
            v.resampler = nullptr;
            if (e.rate != kOutputRate) {
                int error = 0;
                v.resampler = speex_resampler_init(1, e.rate, kOutputRate, SPEEX_RESAMPLER_QUALITY_DEFAULT, &error);
                speex_resampler_skip_zeros(v.resampler);
            }
            v.input = 0;
            Gains(e.params, v.left, v.right);
            voices.push_back(std::move(v));
        }
        state.ResumeTiming();
        for (std::size_t b = 0; b < kFirstPassBlocks; ++b) {
            std::fill(acc.begin(), acc.end(), 0);
            for (Voice& v : voices) {
                const MemoryClipSource source = v.effect->Samples();
                const std::size_t count = source.FrameCount();
                if (!v.resampler) {
                    for (std::size_t i = 0; i < kBlock;) {
                        const std::size_t n = std::min(kBlock - i, count - v.input);
                        for (std::size_t k = 0; k < n; ++k) block[i + k] = static_cast<std::int16_t>(source.Sample(v.input + k, 0));
                        i += n;
                        v.input += n;
                        if (v.input == count) v.input = 0;
                    }
                } else {
                    while (v.output.size() < kBlock) {
                        for (std::size_t i = 0; i < kIn; ++i) {
                            in[i] = static_cast<float>(source.Sample(v.input, 0));
                            if (++v.input == count) v.input = 0;
                        }
                        spx_uint32_t inLen = kIn, outLen = static_cast<spx_uint32_t>(made.size());
                        speex_resampler_process_float(v.resampler, 0, in.data(), &inLen, made.data(), &outLen);
                        v.output.insert(v.output.end(), made.begin(), made.begin() + outLen);
                    }
                    for (std::size_t i = 0; i < kBlock; ++i) {
                        const float c = std::max(-32768.0f, std::min(32767.0f, v.output[i]));
                        block[i] = static_cast<std::int16_t>((c + 12582912.0f) - 12582912.0f);
                    }
                    v.output.erase(v.output.begin(), v.output.begin() + kBlock);
                }
                AddMono(block.data(), kBlock, v.left, v.right, acc.data());
            }
            Saturate(acc, out.data());
            benchmark::DoNotOptimize(out.data());
        }
        state.PauseTiming();
        for (Voice& v : voices)
            if (v.resampler) speex_resampler_destroy(v.resampler);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kFirstPassBlocks * kBlock));
}

BENCHMARK(BM_MixSteady)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixSteadyFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixFirstPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixFirstPassFloor)->Unit(benchmark::kMillisecond);

// Looping memory clips of one effect at the device's 16 kHz, mixed to 44.1 kHz: after the
// first pass every clip reads the shared conversion.
void BM_MixResampledClips(benchmark::State& state) {
    const std::size_t clips = static_cast<std::size_t>(state.range(0));
    const auto bytes = testsupport::SampleBytes(testsupport::SineWave(16000, 1, 16000, 440.0));
    AudioMixer mixer(kOutputRate);
    std::vector<ClipEnd> ends;
    ClipParams params;
    params.options = Vornak::Tavi::kAudioOptionsDoneMsgAfterComplete | Vornak::Tavi::kAudioOptionsLooped;
    params.payload = 0x40000000;
    for (std::size_t i = 0; i < clips; ++i) {
        params.pan = static_cast<std::int8_t>(i * 20 % 200 - 100);
        mixer.StartMemory(MemoryClipSource(bytes.data(), bytes.size(), 1, 16000), params, ends);
    }
    std::vector<std::int16_t> out(2 * kBlock);
    for (auto _ : state) {
        mixer.Mix(out.data(), kBlock, ends);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBlock));
}
BENCHMARK(BM_MixResampledClips)->Arg(1)->Arg(16);

void BM_DecodeImaAdpcmFile(benchmark::State& state) {
    const auto samples = testsupport::SineWave(16000 * 5, 1, 16000, 440.0);
    const auto file = testsupport::MakeImaAdpcmWav(testsupport::EncodeImaAdpcm(samples, 1, 1024), 16000);
    for (auto _ : state) {
        mw::WavClip clip;
        mw::WavReader::Read(file.data(), file.size(), "bench.wav", clip);
        benchmark::DoNotOptimize(clip.samples.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_DecodeImaAdpcmFile);

// Seconds of sound per second of work, from a time per iteration in unit seconds.
benchreport::Spread RealTimeFactors(const benchreport::Spread& times, double seconds, double unit) {
    benchreport::Spread s;
    for (auto it = times.values.rbegin(); it != times.values.rend(); ++it) s.values.push_back(seconds / (*it * unit));
    return s;
}

void Summary(const benchreport::Reporter& r) {
    const double block = static_cast<double>(kBlock) / kOutputRate;
    const double pass = static_cast<double>(kFirstPassBlocks * kBlock) / kOutputRate;
    std::printf("\n%d looping clips (16, 22.05 and 44.1 kHz) mixed to 44.1 kHz, medians (least-greatest):\n", kClips);
    const struct {
        const char* label;
        const char* engine;
        const char* floor;
        double seconds, unit;
        const char* floorLabel;
    } rows[] = {
        {"steady", "BM_MixSteady", "BM_MixSteadyFloor", block, 1e-6, "mix of converted buffers"},
        {"first pass", "BM_MixFirstPass", "BM_MixFirstPassFloor", pass, 1e-3, "resample with libspeexdsp and mix"},
    };
    for (const auto& row : rows) {
        const benchreport::Spread e = r.Real(row.engine), f = r.Real(row.floor);
        if (e.Empty() || f.Empty()) continue;
        const benchreport::Spread rtf = RealTimeFactors(e, row.seconds, row.unit);
        const benchreport::Spread frtf = RealTimeFactors(f, row.seconds, row.unit);
        std::printf("  %-10s: %.0fx real time (%.0f-%.0f); floor (%s) %.0fx; engine / floor %s\n", row.label,
                    rtf.Median(), rtf.Min(), rtf.Max(), row.floorLabel, frtf.Median(),
                    benchreport::Format(benchreport::Divide(e, f)).c_str());
    }
}

} // namespace

int main(int argc, char** argv) { return benchreport::Run(argc, argv, Summary); }
