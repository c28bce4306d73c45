// Seeds for fuzz_wav_file: PCM and IMA ADPCM files, mono and stereo, at the device's rate
// and others, with extra chunks, the extensible, piped (sizes all ones or 0) and padded
// forms, and a few damaged ones.
#include "tests/support/FuzzSeeds.h"
#include "tests/support/WavWriter.h"

using testsupport::WavBuilder;

MW_FUZZ_SEEDS(wav_file) {
    testsupport::SeedList seeds;
    const auto mono = testsupport::SineWave(200, 1, 16000, 440.0);
    const auto stereo = testsupport::SineWave(200, 2, 22050, 300.0);
    seeds.push_back(testsupport::MakePcmWav(mono, 1, 16000));
    seeds.push_back(testsupport::MakePcmWav(stereo, 2, 22050));
    seeds.push_back(testsupport::MakePcm8Wav(std::vector<std::uint8_t>(100, 0x80), 1, 8000));
    // Files that are converted as they load: 44.1 kHz stereo, 8-bit stereo, 24-bit.
    seeds.push_back(testsupport::MakePcmWav(testsupport::SineWave(300, 2, 44100, 440.0), 2, 44100));
    seeds.push_back(testsupport::MakePcm8Wav(std::vector<std::uint8_t>(120, 0x90), 2, 11025));
    seeds.push_back(WavBuilder().Fmt(1, 1, 48000, 3, 24).Data(std::vector<unsigned char>(90, 0x21)).Bytes());
    seeds.push_back(testsupport::MakeImaAdpcmWav(testsupport::EncodeImaAdpcm(mono, 1, 64), 16000));
    seeds.push_back(testsupport::MakeImaAdpcmWav(testsupport::EncodeImaAdpcm(stereo, 2, 72), 22050));
    seeds.push_back(WavBuilder()
                        .Chunk("LIST", std::vector<unsigned char>(9, 'x'))
                        .Fmt(1, 1, 16000, 2, 16, 2)
                        .Chunk("fact", std::vector<unsigned char>(4, 0))
                        .Data(testsupport::SampleBytes(mono))
                        .Bytes());

    // What common tools write: the extensible format chunk (24-bit 5.1, 32-bit stereo), a
    // file written to a pipe (sizes all ones), and pad bytes after odd-sized chunks.
    const auto six = testsupport::SineWave(60, 6, 48000, 300.0);
    seeds.push_back(WavBuilder()
                        .FmtExtensible(1, 6, 48000, 18, 24, 24, 0x3F)
                        .Data(testsupport::WideSampleBytes(six, 24))
                        .Bytes());
    seeds.push_back(WavBuilder()
                        .FmtExtensible(1, 2, 44100, 8, 32, 32, 0x3)
                        .Data(testsupport::WideSampleBytes(stereo, 32))
                        .Bytes());
    seeds.push_back(testsupport::MakePipedPcmWav(stereo, 2, 22050));
    // Sizes left at 0 by a streaming writer, and an empty data chunk a chunk follows.
    seeds.push_back(testsupport::MakeZeroSizedPcmWav(stereo, 2, 22050));
    seeds.push_back(WavBuilder()
                        .Fmt(17, 1, 16000, 64, 4, 4)
                        .Chunk("data", testsupport::EncodeImaAdpcm(mono, 1, 64).data, 0)
                        .RiffSize(0)
                        .Bytes());
    seeds.push_back(WavBuilder()
                        .Fmt(1, 1, 16000, 2, 16)
                        .Data({})
                        .Chunk("LIST", std::vector<unsigned char>(12, 'i'))
                        .RiffSize(0)
                        .Bytes());
    seeds.push_back(WavBuilder()
                        .PadOddChunks()
                        .Chunk("LIST", std::vector<unsigned char>(7, 'x'))
                        .Fmt(1, 1, 16000, 2, 16, 1)
                        .Data(testsupport::SampleBytes(mono))
                        .Bytes());

    // Damaged: a data chunk that claims more than the file holds, data before the
    // format, a short format chunk, and an ADPCM block align that leaves no samples.
    std::vector<unsigned char> cut = testsupport::MakePcmWav(mono, 1, 16000);
    cut.resize(cut.size() / 2);
    seeds.push_back(cut);
    seeds.push_back(WavBuilder().Data(testsupport::SampleBytes(mono)).Fmt(1, 1, 16000, 2, 16).Bytes());
    seeds.push_back(WavBuilder().Chunk("fmt ", std::vector<unsigned char>(10, 1)).Data({1, 2}).Bytes());
    seeds.push_back(WavBuilder().Fmt(17, 2, 16000, 8, 4).Data(std::vector<unsigned char>(64, 0x77)).Bytes());
    return seeds;
}
