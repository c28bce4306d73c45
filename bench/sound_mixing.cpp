// The audio hot paths: mixing resampled clips into the output, and decoding an IMA ADPCM
// file when a sound loads.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/sound/WavReader.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/MemoryClipSource.h"
#include "tests/support/WavWriter.h"

namespace {

// Looping memory clips of one effect at the device's 16 kHz, started as the audio service
// starts them, mixed to 44.1 kHz: after the first pass every clip reads the shared
// conversion.
void BM_MixResampledClips(benchmark::State& state) {
    const std::size_t clips = static_cast<std::size_t>(state.range(0));
    const auto bytes = testsupport::SampleBytes(testsupport::SineWave(16000, 1, 16000, 440.0));
    platform::audio::AudioMixer mixer(44100);
    std::vector<platform::audio::ClipEnd> ends;
    platform::audio::ClipParams params;
    params.options = Vornak::Tavi::kAudioOptionsDoneMsgAfterComplete | Vornak::Tavi::kAudioOptionsLooped;
    params.payload = 0x40000000;
    for (std::size_t i = 0; i < clips; ++i) {
        params.pan = static_cast<std::int8_t>(i * 20 % 200 - 100);
        mixer.StartMemory(platform::audio::MemoryClipSource(bytes.data(), bytes.size(), 1, 16000), params, ends);
    }
    std::vector<std::int16_t> out(2 * 1024);
    for (auto _ : state) {
        mixer.Mix(out.data(), 1024, ends);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixResampledClips)->Arg(1)->Arg(4)->Arg(16);

// The worst case: every block is the first pass of different effects, each converted as
// it plays (each iteration starts them again on fresh samples).
void BM_MixFirstPassOfDifferentClips(benchmark::State& state) {
    const std::size_t clips = static_cast<std::size_t>(state.range(0));
    std::vector<std::vector<unsigned char>> effects;
    for (std::size_t i = 0; i < clips; ++i)
        effects.push_back(testsupport::SampleBytes(testsupport::SineWave(16000, 1, 16000, 300.0 + 50.0 * i)));
    std::vector<std::int16_t> out(2 * 1024);
    std::vector<platform::audio::ClipEnd> ends;
    for (auto _ : state) {
        state.PauseTiming();
        platform::audio::AudioMixer mixer(44100);
        platform::audio::ClipParams params;
        for (std::size_t i = 0; i < clips; ++i) {
            params.pan = static_cast<std::int8_t>(i * 20 % 200 - 100);
            mixer.StartMemory(platform::audio::MemoryClipSource(effects[i].data(), effects[i].size(), 1, 16000),
                              params, ends);
        }
        state.ResumeTiming();
        for (int block = 0; block < 8; ++block) mixer.Mix(out.data(), 1024, ends);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 8 * 1024);
}
BENCHMARK(BM_MixFirstPassOfDifferentClips)->Arg(1)->Arg(4)->Arg(16);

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

} // namespace
