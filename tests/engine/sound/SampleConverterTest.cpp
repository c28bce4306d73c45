/*
 * Checks that sound files of other layouts come out as 16 kHz mono 16-bit samples with pitch,
 * length and loudness kept. The helpers build a sine as WAV bytes, read a loaded buffer back into
 * samples, and measure those by sign changes and RMS, so the tests compare properties of the tone
 * instead of exact sample values. Files go through a temporary directory into a SoundBuffer; the
 * band-limit test calls the resampler directly. Where log lines matter, the DebugCapture is
 * created before the buffer so that messages from loading are caught.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/sound/SampleConverter.h"
#include "engine/sound/SoundBuffer.h"
#include "engine/sound/WavReader.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavWriter.h"

namespace {

using mw::SampleConverter;
using mw::SoundBuffer;

const double kPi = 3.14159265358979323846;

// A tone as a file of the given layout: every channel carries the same sine.
std::vector<unsigned char> ToneFile(unsigned channels, unsigned bits, std::uint32_t rate, double seconds,
                                    double frequency, double amplitude = 0.4) {
    const std::size_t frames = static_cast<std::size_t>(seconds * rate);
    const unsigned bytes = bits / 8;
    std::vector<unsigned char> data;
    for (std::size_t f = 0; f < frames; ++f) {
        const double v = amplitude * std::sin(2.0 * kPi * frequency * static_cast<double>(f) / rate);
        // The sample is made at full 32-bit scale, and smaller sizes below take its top bytes, so
        // one amplitude means the same loudness at 16, 24 and 32 bits. An amplitude above 1 would
        // not fit the integer.
        const std::int32_t s32 = static_cast<std::int32_t>(std::lround(v * 2147483647.0));
        for (unsigned c = 0; c < channels; ++c) {
            // 8-bit WAV samples are unsigned with silence at 128. At amplitude 0.4 the peak is 0.4
            // * 127, rounded to 51, so the bytes run from 77 to 179.
            if (bits == 8) {
                data.push_back(static_cast<unsigned char>(128 + std::lround(v * 127.0)));
                continue;
            }
            // Writes the top bytes lowest first, as WAV requires. For 16 bits the shifts are 16
            // and 24; for 24 bits they are 8, 16 and 24. The cast to unsigned keeps the sign of a
            // negative sample from being shifted in.
            for (unsigned b = 0; b < bytes; ++b)
                data.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(s32) >> (8 * (4 - bytes + b))));
        }
    }
    return testsupport::WavBuilder()
        .Fmt(1, static_cast<std::uint16_t>(channels), rate, static_cast<std::uint16_t>(channels * bytes),
             static_cast<std::uint16_t>(bits))
        .Data(data)
        .Bytes();
}

std::vector<std::int16_t> Samples(const SoundBuffer& buffer) {
    std::vector<std::int16_t> out(buffer.GetByteCount() / 2);
    const unsigned char* p = static_cast<const unsigned char*>(buffer.GetData());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[2 * i] | (p[2 * i + 1] << 8)));
    return out;
}

// The tone's frequency from its sign changes, away from the ends.
double Frequency(const std::vector<std::int16_t>& s, std::uint32_t rate) {
    // Dropping a tenth at both ends keeps edge effects of resampling out of the count. For 8000
    // samples the window is 800 to 7200; a 1000 Hz tone changes sign about 800 times there, and
    // 800 / 2 * 16000 / 6400 gives 1000. The input must not be empty, since the window's length is
    // the divisor.
    const std::size_t from = s.size() / 10;
    const std::size_t to = s.size() - s.size() / 10;
    std::size_t changes = 0;
    // Zero counts as positive, so a crossing that lands exactly on 0 is still one change.
    for (std::size_t i = from + 1; i < to; ++i) changes += (s[i - 1] < 0) != (s[i] < 0);
    return changes / 2.0 * rate / static_cast<double>(to - from);
}

double Rms(const std::vector<std::int16_t>& s) {
    double sum = 0;
    for (std::int16_t v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Files as people make them load as 16 kHz mono 16-bit at the same pitch and length.
TEST(SampleConverter, EveryLayoutLoadsAsTheDevicesFormatAtTheSamePitchAndLength) {
    struct Case {
        unsigned channels, bits;
        std::uint32_t rate;
        const char* described;
    };
    const Case cases[] = {
        {1, 16, 16000, nullptr}, // already the device's: used as it is
        {2, 16, 44100, "44100 Hz stereo 16-bit PCM"},
        {1, 8, 22050, "22050 Hz mono 8-bit PCM"},
        {2, 8, 11025, "11025 Hz stereo 8-bit PCM"},
        {1, 16, 48000, "48000 Hz mono 16-bit PCM"},
        {2, 24, 96000, "96000 Hz stereo 24-bit PCM"},
        {6, 32, 8000, "8000 Hz 6 channels 32-bit PCM"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << "ch " << c.bits << "bit " << c.rate);
        const std::string path = dir.Write("Tone.wav", ToneFile(c.channels, c.bits, c.rate, 0.5, 1000.0));
        testsupport::DebugCapture debug;
        SoundBuffer buffer(path);
        // Two bytes a sample: 0.5 s at 16000 Hz is 8000 samples, with one sample of leeway for
        // rounding in the resampler.
        EXPECT_NEAR(8000.0, buffer.GetByteCount() / 2.0, 1.0); // half a second
        const std::vector<std::int16_t> samples = Samples(buffer);
        EXPECT_NEAR(1000.0, Frequency(samples, 16000), 10.0);
        // 0.4 of full scale, whatever the sample size: an RMS of 0.4 / sqrt(2).
        EXPECT_NEAR(0.4 * 32767 / std::sqrt(2.0), Rms(samples), 400.0);
        if (c.described) {
            EXPECT_TRUE(debug.Contains(std::string("SoundBuffer::Load: converted ") + c.described +
                                       " to 16000 Hz mono 16-bit PCM [" + path + "]"))
                << (debug.Lines().empty() ? "" : debug.Lines()[0]);
        } else {
            EXPECT_TRUE(debug.Lines().empty());
        }
        buffer.Release();
    }
}

TEST(SampleConverter, StereoIsDownMixedNotPlayedAsDoubleLengthMono) {
    // Left and right in opposite phase cancel; left alone comes out at half strength.
    std::vector<std::int16_t> opposite, leftOnly;
    for (int i = 0; i < 1600; ++i) {
        const std::int16_t v = static_cast<std::int16_t>(10000 * std::sin(i * 0.3));
        opposite.push_back(v);
        opposite.push_back(static_cast<std::int16_t>(-v));
        leftOnly.push_back(v);
        leftOnly.push_back(0);
    }
    testsupport::TempDir dir;
    SoundBuffer cancelled(dir.Write("Opposite.wav", testsupport::MakePcmWav(opposite, 2, 16000)));
    SoundBuffer half(dir.Write("Left.wav", testsupport::MakePcmWav(leftOnly, 2, 16000)));
    EXPECT_EQ(3200u, cancelled.GetByteCount());
    EXPECT_LT(Rms(Samples(cancelled)), 1.0);
    EXPECT_NEAR(10000 / std::sqrt(2.0) / 2.0, Rms(Samples(half)), 50.0);
    cancelled.Release();
    half.Release();
}

// Tones above the device's 8 kHz limit must not fold back as audible lower tones.
TEST(SampleConverter, ResamplingIsBandLimited) {
    struct Case {
        std::uint32_t rate;
        double frequency;
        bool passes;
    };
    // Without a filter the 12000 Hz tone would fold to 16000 - 12000 = 4000 Hz and the 30000 Hz
    // one to 32000 - 30000 = 2000 Hz, both clearly audible.
    const Case cases[] = {{44100, 3000.0, true}, {44100, 12000.0, false}, {96000, 30000.0, false},
                          {48000, 7000.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frequency << " Hz at " << c.rate);
        std::vector<std::int16_t> in(c.rate / 2);
        for (std::size_t i = 0; i < in.size(); ++i)
            in[i] = static_cast<std::int16_t>(16000 * std::sin(2 * kPi * c.frequency * i / c.rate));
        const auto out = SampleConverter::Resample(in, c.rate, 16000);
        EXPECT_EQ(8000u, out.size());
        // Gain against the RMS of the input sine. The floor of 0.001 keeps a fully silent output
        // from taking the logarithm of zero; -50 dB here is an RMS of about 36.
        const double gainDb = 20 * std::log10(std::max(Rms(out), 1e-3) / (16000 / std::sqrt(2.0)));
        if (c.passes) {
            EXPECT_GT(gainDb, -1.0);
        } else {
            EXPECT_LT(gainDb, -50.0);
        }
    }
}

TEST(SampleConverter, UnusableRatesAndSampleSizesLeaveTheBufferEmpty) {
    struct Case {
        const char* what;
        std::vector<unsigned char> file;
        const char* line;
    };
    const Case cases[] = {
        {"rate 0", ToneFile(1, 8, 8000, 0.1, 440.0), "sample rate 0 Hz is outside 1000..384000"},
        {"rate 10 Hz", testsupport::WavBuilder().Fmt(1, 1, 10, 2, 16).Data(std::vector<unsigned char>(64, 1)).Bytes(),
         "sample rate 10 Hz is outside 1000..384000"},
        {"no channels", testsupport::WavBuilder().Fmt(1, 0, 8000, 0, 16).Data(std::vector<unsigned char>(64, 1)).Bytes(),
         "cannot convert 8000 Hz 0 channels 16-bit PCM"},
        {"64-bit", testsupport::WavBuilder().Fmt(1, 1, 8000, 8, 64).Data(std::vector<unsigned char>(64, 1)).Bytes(),
         "cannot convert 8000 Hz mono 64-bit PCM"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> file = c.file;
        // Patched in afterwards because ToneFile computes its frame count from the rate and would
        // produce no samples at 0. Comparing with a std::string compares the text, not the
        // pointers.
        if (c.what == std::string("rate 0")) file[24] = file[25] = file[26] = file[27] = 0; // the format's rate
        const std::string path = dir.Write("Odd.wav", file);
        testsupport::DebugCapture debug;
        SoundBuffer buffer(path);
        EXPECT_EQ(0u, buffer.GetByteCount());
        EXPECT_EQ(nullptr, buffer.GetData());
        if (c.line) {
            EXPECT_TRUE(debug.Contains(std::string(c.line) + " [" + path + "]"));
        }
        buffer.Release();
    }
}

} // namespace
