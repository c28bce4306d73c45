/*
 * Builds WAV files in memory and checks what the reader makes of them: format code, rate and
 * samples, or the debug line that says why a file was refused. Most tests go through Parsed, which
 * runs the reader in its constructor and copies out the result. Two tests also write files to a
 * temporary folder and load them through SoundBuffer, which converts the samples for the device.
 * Expected samples come from a plain file of the same sound or from the test encoder's own decoded
 * values. The last test steps the ADPCM decoder one code at a time.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/sound/ImaAdpcm.h"
#include "engine/sound/SoundBuffer.h"
#include "engine/sound/WavReader.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavWriter.h"

namespace {

using mw::SoundBuffer;
using testsupport::WavBuilder;

// What the reader made of a file.
struct Parsed {
    mw::WavClip clip;
    std::uint32_t bytes = 0;
    std::uint32_t rate = 0;
    std::uint8_t format = 0;
    // Points into clip.samples, so it lives no longer than clip does. Null stands for no samples,
    // whatever data() of an empty container would return.
    const void* data = nullptr;
    bool ok = false;

    explicit Parsed(const std::vector<unsigned char>& file, const std::string& name = "clip.wav") {
        ok = mw::WavReader::Read(file.data(), file.size(), name, clip);
        bytes = static_cast<std::uint32_t>(clip.samples.size());
        rate = clip.rate;
        format = clip.FormatCode();
        data = clip.samples.empty() ? nullptr : clip.samples.data();
    }
    // Joins byte pairs low byte first, whatever the byte order of the machine: 0x34 0x12 gives
    // 0x1234, and 0xFF 0xFF gives 65535, which the last cast turns into -1. An odd byte at the end
    // is left out.
    std::vector<std::int16_t> Samples() const {
        std::vector<std::int16_t> out(bytes / 2);
        const unsigned char* p = clip.samples.data();
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[2 * i] | (p[2 * i + 1] << 8)));
        return out;
    }
    bool Untouched() const { return clip.samples.empty(); }
};

std::vector<unsigned char> Bytes(std::size_t n, unsigned char value = 0x11) {
    return std::vector<unsigned char>(n, value);
}

TEST(WavReader, ReadsPcmFormatsAsStored) {
    struct Case {
        std::uint16_t channels;
        std::uint16_t bits;
        std::uint32_t rate;
        std::uint8_t format;
    };
    // The format code is 1 for stereo plus 2 for 16-bit, so the four cases give 0 to 3.
    const Case cases[] = {{1, 8, 8000, 0}, {2, 8, 11025, 1}, {1, 16, 16000, 2}, {2, 16, 44100, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << "ch " << c.bits << "bit");
        const auto payload = Bytes(64, 0x5A);
        const auto file = WavBuilder()
                              .Fmt(1, c.channels, c.rate, static_cast<std::uint16_t>(c.channels * c.bits / 8), c.bits)
                              .Data(payload)
                              .Bytes();
        Parsed p(file);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(c.format, p.format);
        EXPECT_EQ(c.rate, p.rate);
        // Stops here on a wrong size, because the comparison below reads 64 bytes from p.data.
        ASSERT_EQ(64u, p.bytes);
        EXPECT_EQ(0, std::memcmp(payload.data(), p.data, 64));
    }
}

TEST(WavReader, SkipsOtherChunksAndExtraFormatBytes) {
    // The seven bytes of the first chunk put the format chunk at offset 12 + 8 + 7 = 27. A reader
    // that skipped a pad byte after each odd size would start one byte late and miss it.
    const auto samples = testsupport::SineWave(100, 1, 22050, 1000.0);
    // An 18-byte "fmt " is read as 16 with 2 skipped; an odd-sized chunk gets no pad byte.
    const auto file = WavBuilder()
                          .Chunk("LIST", Bytes(7))
                          .Fmt(1, 1, 22050, 2, 16, 2)
                          .Chunk("fact", Bytes(4))
                          .Data(testsupport::SampleBytes(samples))
                          .Bytes();
    Parsed p(file);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(22050u, p.rate);
    EXPECT_EQ(samples, p.Samples());
}

// What common tools write beyond the plain header: the extensible format chunk (24 and
// 32 bits, more than two channels), sizes left all ones or 0 by a writer on a pipe, and
// the pad byte after an odd-sized chunk. Each loads into the same device samples as the plain
// 16-bit file of the same sound.
TEST(WavReader, ReadsWhatCommonToolsWrite) {
    const auto mono = testsupport::SineWave(441, 1, 22050, 700.0);
    const auto stereo = testsupport::SineWave(441, 2, 44100, 500.0);
    const auto six = testsupport::SineWave(300, 6, 48000, 300.0);
    const auto plain = [](const std::vector<std::int16_t>& samples, std::uint16_t channels, std::uint32_t rate) {
        return WavBuilder()
            .Fmt(1, channels, rate, static_cast<std::uint16_t>(2 * channels), 16)
            .Data(testsupport::SampleBytes(samples))
            .Bytes();
    };
    // Stores the same 16-bit samples in wider containers, so that the result can be compared with
    // the plain file. The frame size follows the container: six channels of 24 bits take 6 * 24 /
    // 8 = 18 bytes.
    const auto extensible = [](const std::vector<std::int16_t>& samples, std::uint16_t channels, std::uint32_t rate,
                               std::uint16_t bits, std::uint32_t mask) {
        return WavBuilder()
            .FmtExtensible(1, channels, rate, static_cast<std::uint16_t>(channels * bits / 8), bits, bits, mask)
            .Data(bits == 16 ? testsupport::SampleBytes(samples) : testsupport::WideSampleBytes(samples, bits))
            .Bytes();
    };
    // A piped file whose last frame was cut in half by the writer stopping.
    std::vector<unsigned char> pipedCut = testsupport::MakePipedPcmWav(stereo, 2, 44100);
    // One byte of a four-byte stereo frame. The reader takes the data to the end of the file and
    // has to drop this remainder, or the sizes compared below would differ.
    pipedCut.push_back(0x12);
    std::vector<unsigned char> zeroCut = testsupport::MakeZeroSizedPcmWav(stereo, 2, 44100);
    zeroCut.push_back(0x12);
    const auto adpcm = testsupport::EncodeImaAdpcm(testsupport::SineWave(1000, 1, 16000, 600.0), 1, 256);
    struct Case {
        const char* what;
        std::vector<unsigned char> file;
        std::vector<unsigned char> same; // the plain file of the same sound
        // Describes the file itself, not its plain twin: 24-bit and 32-bit stereo give 1 and six
        // channels of 24 bits give 0, where 16-bit stereo gives 3. The samples still have to
        // match.
        std::uint8_t format;
        std::uint32_t rate;
    };
    // In these files a data size of 0 or all ones means that the samples run to the end, even
    // where the RIFF size looks right: 36 is 4 for the form type, 24 for the format chunk and 8
    // for the data header. The last case has pad bytes after chunks of 7, 17 and 3 bytes; the test
    // above has none, so the reader must cope with both.
    const Case cases[] = {
        {"extensible 16-bit mono", extensible(mono, 1, 22050, 16, 0x4), plain(mono, 1, 22050), 2, 22050},
        {"extensible 24-bit stereo", extensible(stereo, 2, 44100, 24, 0x3), plain(stereo, 2, 44100), 1, 44100},
        {"extensible 32-bit stereo", extensible(stereo, 2, 44100, 32, 0x3), plain(stereo, 2, 44100), 1, 44100},
        {"extensible 24-bit 5.1", extensible(six, 6, 48000, 24, 0x3F), plain(six, 6, 48000), 0, 48000},
        {"written to a pipe", testsupport::MakePipedPcmWav(stereo, 2, 44100), plain(stereo, 2, 44100), 3, 44100},
        {"piped, cut inside a frame", pipedCut, plain(stereo, 2, 44100), 3, 44100},
        {"piped with a chunk before the data",
         WavBuilder()
             .Fmt(1, 1, 22050, 2, 16)
             .Chunk("LIST", Bytes(10))
             .Chunk("data", testsupport::SampleBytes(mono), 0xFFFFFFFF)
             .RiffSize(0xFFFFFFFF)
             .Bytes(),
         plain(mono, 1, 22050), 2, 22050},
        {"written to a stream with zero sizes", testsupport::MakeZeroSizedPcmWav(stereo, 2, 44100),
         plain(stereo, 2, 44100), 3, 44100},
        {"zero sizes, cut inside a frame", zeroCut, plain(stereo, 2, 44100), 3, 44100},
        {"zero sizes with a chunk before the data",
         WavBuilder()
             .Fmt(1, 1, 22050, 2, 16)
             .Chunk("LIST", Bytes(10))
             .Chunk("data", testsupport::SampleBytes(mono), 0)
             .RiffSize(0)
             .Bytes(),
         plain(mono, 1, 22050), 2, 22050},
        {"ADPCM with zero sizes",
         WavBuilder().Fmt(17, 1, 16000, adpcm.blockAlign, 4, 4).Chunk("data", adpcm.data, 0).RiffSize(0).Bytes(),
         testsupport::MakeImaAdpcmWav(adpcm, 16000), 2, 16000},
        // The header of an empty file written first, the samples after it.
        {"sizes of an empty file, samples after",
         WavBuilder().Fmt(1, 1, 22050, 2, 16).Chunk("data", testsupport::SampleBytes(mono), 0).RiffSize(36).Bytes(),
         plain(mono, 1, 22050), 2, 22050},
        {"RIFF size 0, data size given",
         WavBuilder().Fmt(1, 1, 22050, 2, 16).Data(testsupport::SampleBytes(mono)).RiffSize(0).Bytes(),
         plain(mono, 1, 22050), 2, 22050},
        {"pad byte after odd chunks",
         WavBuilder()
             .PadOddChunks()
             .Chunk("LIST", Bytes(7, 'x'))
             .Fmt(1, 1, 22050, 2, 16, 1)
             .Chunk("fact", Bytes(3, 'y'))
             .Data(testsupport::SampleBytes(mono))
             .Bytes(),
         plain(mono, 1, 22050), 2, 22050},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::DebugCapture debug;
        Parsed p(c.file);
        EXPECT_TRUE(p.ok) << (debug.Lines().empty() ? "" : debug.Lines()[0]);
        // Goes on with the next case, so one refused file does not hide the others.
        if (!p.ok) continue;
        EXPECT_EQ(c.format, p.format);
        EXPECT_EQ(c.rate, p.rate);
        // Through the sound buffer, as a memory sound loads it.
        SoundBuffer* got = new SoundBuffer(dir.Write("got.wav", c.file));
        SoundBuffer* want = new SoundBuffer(dir.Write("want.wav", c.same));
        ASSERT_NE(nullptr, want->GetData());
        ASSERT_EQ(want->GetByteCount(), got->GetByteCount());
        EXPECT_EQ(0, std::memcmp(want->GetData(), got->GetData(), want->GetByteCount()));
        EXPECT_EQ(c.format, got->GetFormat());
        // Release drops the reference a new buffer starts with and frees its samples; the object
        // itself still has to be deleted.
        got->Release();
        want->Release();
        delete got;
        delete want;
    }
    // The extensible chunk's sub-format decides: float stays refused as plain tag 3 is,
    // and a GUID of another family is not taken for PCM.
    std::vector<unsigned char> foreign = extensible(mono, 1, 22050, 16, 0x4);
    // 12 bytes of RIFF header, 8 of chunk header, 24 before the GUID and 4 into it make offset 48.
    // The tag in the GUID's first two bytes stays PCM, so a reader that looked at the tag alone
    // would accept this file.
    foreign[12 + 8 + 24 + 4] ^= 0xFF; // inside the GUID's fixed tail
    // The tag reported for float is 3, taken from the sub-format, not the chunk's own 0xFFFE. The
    // last file has that tag too, but its 16 + 2 bytes end before the sub-format.
    const struct {
        const char* what;
        std::vector<unsigned char> file;
        const char* line;
    } refused[] = {
        {"extensible float", WavBuilder().FmtExtensible(3, 1, 16000, 4, 32, 32, 4).Data(Bytes(8)).Bytes(),
         "unsupported format tag 3"},
        {"extensible of another GUID family", foreign, "unknown sub-format"},
        {"extensible chunk cut to 18 bytes", WavBuilder().Fmt(0xFFFE, 1, 16000, 2, 16, 2).Data(Bytes(8)).Bytes(),
         "too short"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        testsupport::DebugCapture debug;
        Parsed p(c.file);
        EXPECT_FALSE(p.ok);
        EXPECT_TRUE(debug.Contains(c.line)) << (debug.Lines().empty() ? "" : debug.Lines()[0]);
    }
}

TEST(WavReader, ImaAdpcmRoundTripsExactly) {
    struct Case {
        unsigned channels;
        std::uint16_t blockAlign;
        std::size_t frames;
    };
    // The small blocks leave the last one partly filled: mono with align 5 has 4 header bytes and
    // one byte of codes, so 37 samples need 19 blocks of two; stereo with align 16 holds 8 frames
    // a block, so 33 frames need five.
    const Case cases[] = {{1, 256, 2000}, {1, 5, 37}, {2, 1024, 5000}, {2, 16, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << "ch align " << c.blockAlign);
        const auto samples = testsupport::SineWave(c.frames, c.channels, 16000, 700.0, 20000.0);
        const auto encoded = testsupport::EncodeImaAdpcm(samples, c.channels, c.blockAlign);
        Parsed p(testsupport::MakeImaAdpcmWav(encoded, 16000));
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(c.channels == 2 ? 3 : 2, p.format);
        // Compared with the values the encoder noted for its own output, because the codec is
        // lossy and the input would not match exactly.
        EXPECT_EQ(encoded.decoded, p.Samples());
        // Once the step size has adapted, the encoder follows the signal closely.
        if (c.frames < 1000) continue;
        const auto decoded = p.Samples();
        double error = 0;
        // Skips the first 400 values, which are 200 frames in stereo, and averages the rest. The
        // index runs over the input, so the decoded clip must be at least as long.
        for (std::size_t i = 400; i < samples.size(); ++i) error += std::abs(samples[i] - decoded[i]);
        EXPECT_LT(error / static_cast<double>(samples.size() - 400), 800.0);
    }
}

TEST(WavReader, ImaAdpcmDecodesWholeBlocksOnly) {
    struct Case {
        std::uint16_t channels;
        std::size_t dataBytes;
        std::uint32_t decodedBytes;
    };
    // Block align 1024: stereo gives 2 x (1024 - 8) x 2 samples, mono 2 x (1024 - 4) x 2.
    const Case cases[] = {{2, 2048, 8128}, {1, 2048, 8160}, {2, 2100, 8128}, {1, 2100, 8160}, {3, 2048, 8128}};
    // 2100 bytes leave 52 after two blocks, and these are ignored. Three channels give the same
    // size as stereo.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << "ch " << c.dataBytes);
        Parsed p(WavBuilder().Fmt(17, c.channels, 16000, 1024, 4).Data(Bytes(c.dataBytes, 0x37)).Bytes());
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(c.decodedBytes, p.bytes);
    }
}

TEST(WavReader, RefusesDamagedFilesWithADebugLine) {
    const auto pcm = [] { return WavBuilder().Fmt(1, 1, 16000, 2, 16); };
    struct Case {
        const char* what;
        std::vector<unsigned char> file;
        const char* line;
    };
    std::vector<unsigned char> truncated = pcm().Data(Bytes(100)).Bytes();
    truncated.resize(truncated.size() - 1);
    std::vector<unsigned char> cutHeader = pcm().Bytes();
    cutHeader.insert(cutHeader.end(), {'d', 'a', 't'});
    // The size that wraps, 0xFFFFFFF8, makes 2^32 with the 8 header bytes, which is 0 in 32 bits,
    // so an unchecked sum would stay inside the file. For ADPCM, align 4 in mono and 8 in stereo
    // are used up by the block header, 512 is more than the 64 bytes there are, and 0 could not be
    // divided by.
    const Case cases[] = {
        {"empty file", {}, "not a RIFF file"},
        {"not RIFF", Bytes(64), "not a RIFF file"},
        {"not WAVE", [&] { auto f = pcm().Data(Bytes(8)).Bytes(); f[8] = 'X'; return f; }(), "not a WAVE file"},
        {"data cut short", truncated, "runs past the end"},
        {"chunk size past the end", pcm().Chunk("data", Bytes(8), 0x7FFFFFF0).Bytes(), "runs past the end"},
        {"chunk size wraps", pcm().Chunk("LIST", Bytes(8), 0xFFFFFFF8).Data(Bytes(8)).Bytes(), "runs past the end"},
        {"header cut", cutHeader, "inside a chunk header"},
        {"short format chunk", WavBuilder().Chunk("fmt ", Bytes(12)).Data(Bytes(8)).Bytes(), "too short"},
        {"float samples", WavBuilder().Fmt(3, 1, 16000, 4, 32).Data(Bytes(8)).Bytes(), "unsupported format tag 3"},
        {"data before format", WavBuilder().Data(Bytes(8)).Fmt(1, 1, 16000, 2, 16).Bytes(), "before the format"},
        {"no data chunk", pcm().Chunk("LIST", Bytes(4)).Bytes(), "no data chunk"},
        {"ADPCM align 0", WavBuilder().Fmt(17, 1, 16000, 0, 4).Data(Bytes(64)).Bytes(), "leaves no whole block"},
        {"ADPCM mono align 4", WavBuilder().Fmt(17, 1, 16000, 4, 4).Data(Bytes(64)).Bytes(), "leaves no whole block"},
        {"ADPCM stereo align 8", WavBuilder().Fmt(17, 2, 16000, 8, 4).Data(Bytes(64)).Bytes(), "leaves no whole block"},
        {"ADPCM align past data", WavBuilder().Fmt(17, 1, 16000, 512, 4).Data(Bytes(64)).Bytes(),
         "leaves no whole block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::DebugCapture debug;
        Parsed p(c.file, "Broken.wav");
        EXPECT_FALSE(p.ok);
        EXPECT_TRUE(p.Untouched());
        // Exactly one line for each fault. The checks below index it, so the test stops here if
        // there is none.
        ASSERT_EQ(1u, debug.Lines().size());
        EXPECT_NE(std::string::npos, debug.Lines()[0].find("SoundBuffer::LoadWavBuffer")) << debug.Lines()[0];
        EXPECT_NE(std::string::npos, debug.Lines()[0].find(c.line)) << debug.Lines()[0];
        EXPECT_NE(std::string::npos, debug.Lines()[0].find("Broken.wav")) << debug.Lines()[0];
    }
}

TEST(WavReader, RiffSizeBoundsTheChunkWalk) {
    // Taken as signed: anything at or above 2^31 reads nothing, except all ones, which
    // (like 0) says the size was not known when written (a pipe).
    for (std::uint32_t size : {0x80000000u, 0xFFFFFFFEu}) {
        // As signed 32-bit numbers these are -2147483648 and -2, the lowest value and the one next
        // to all ones.
        SCOPED_TRACE(size);
        Parsed p(WavBuilder().Fmt(1, 1, 16000, 2, 16).Data(Bytes(8)).RiffSize(size).Bytes());
        EXPECT_FALSE(p.ok);
        EXPECT_TRUE(p.Untouched());
    }
    // Used up by the format chunk's 16 bytes: the data chunk is never reached.
    Parsed p(WavBuilder().Fmt(1, 1, 16000, 2, 16).Data(Bytes(8)).RiffSize(16).Bytes());
    EXPECT_FALSE(p.ok);
}

// An empty data chunk at the end of the file, or one that a further chunk follows, has
// nothing to play, whatever the RIFF size says.
TEST(WavReader, EmptyDataChunkGivesNoSamplesAndSaysSo) {
    // Unlike a stream's zero size with samples behind it, the bytes after the empty data here form
    // a chunk, and its content must not be played as sound.
    const struct {
        const char* what;
        std::vector<unsigned char> file;
    } cases[] = {
        {"PCM", WavBuilder().Fmt(1, 1, 16000, 2, 16).Data({}).Bytes()},
        {"ADPCM", WavBuilder().Fmt(17, 1, 16000, 256, 4).Data({}).Bytes()},
        {"zero sizes, nothing after", WavBuilder().Fmt(1, 1, 16000, 2, 16).Data({}).RiffSize(0).Bytes()},
        {"a chunk after", WavBuilder().Fmt(1, 1, 16000, 2, 16).Data({}).Chunk("LIST", Bytes(12, 'i')).Bytes()},
        {"zero sizes, a chunk after",
         WavBuilder().Fmt(1, 1, 16000, 2, 16).Data({}).Chunk("LIST", Bytes(12, 'i')).RiffSize(0).Bytes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::DebugCapture debug;
        Parsed p(c.file, "Quiet.wav");
        // Not a failure: the read succeeds without samples, and the line tells why nothing is
        // heard.
        EXPECT_TRUE(p.ok);
        EXPECT_EQ(nullptr, p.data);
        EXPECT_EQ(0u, p.bytes);
        EXPECT_TRUE(debug.Contains("SoundBuffer::LoadWavBuffer: empty data chunk, nothing to play [Quiet.wav]"));
    }
}

TEST(WavReader, BufferLoadsFromFileAndMissingFileIsSilent) {
    testsupport::TempDir dir;
    const auto samples = testsupport::SineWave(320, 2, 32000, 500.0);
    const std::string path = dir.Write("Stereo.wav", testsupport::MakePcmWav(samples, 2, 32000));
    SoundBuffer* buffer = new SoundBuffer(path);
    EXPECT_EQ(1, buffer->GetRefCount());
    EXPECT_TRUE(buffer->OwnsData());
    // The file's format is recorded; the samples are the device's 16 kHz mono.
    EXPECT_EQ(SoundBuffer::eStereo16, buffer->GetFormat());
    EXPECT_EQ(32000u, buffer->GetSampleRate());
    // 640 values are 320 stereo frames at 32000 Hz, or 10 ms. At 16000 Hz mono that is 160 samples
    // of two bytes, so 320 bytes, the same number as 640 / 2.
    EXPECT_EQ(samples.size() / 2, buffer->GetByteCount());
    // Takes the count to 2 and back to 1, so the samples must still be there. The next Release
    // reaches 0 and frees them.
    buffer->AddRef();
    buffer->Release();
    EXPECT_NE(nullptr, buffer->GetData());
    buffer->Release();
    EXPECT_EQ(nullptr, buffer->GetData());
    EXPECT_EQ(0u, buffer->GetByteCount());
    delete buffer;

    testsupport::DebugCapture debug;
    SoundBuffer missing(dir / "Missing.wav");
    EXPECT_EQ(nullptr, missing.GetData());
    EXPECT_EQ(0u, missing.GetByteCount());
    EXPECT_EQ(16000u, missing.GetSampleRate());
    EXPECT_EQ(SoundBuffer::eMono16, missing.GetFormat());
    EXPECT_TRUE(debug.Lines().empty());
    // A buffer without samples can be released, and so can a null pointer below. This object is on
    // the stack, so Release must not delete it.
    missing.Release();
    SoundBuffer::ReleaseWavBuffer(nullptr);
}

TEST(ImaAdpcm, StandardTablesAndNibbleSteps) {
    EXPECT_EQ(7, mw::imaadpcm::ima_step_table[0]);
    EXPECT_EQ(16, mw::imaadpcm::ima_step_table[8]);
    EXPECT_EQ(32767, mw::imaadpcm::ima_step_table[88]);
    const int index[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(index[i], mw::imaadpcm::ima_index_table[i]);

    struct Case {
        int predictor, index;
        unsigned nibble;
        // The index after the code, not yet clamped: it may lie outside 0 to 88, and the next call
        // brings it back into range.
        int sample, nextIndex;
    };
    // The change is step >> 3, plus step, step >> 1 and step >> 2 for bits 2, 1 and 0 of the code;
    // bit 3 makes it negative. In the last case the index is clamped before the table entry is
    // added, giving 0 + 2 = 2 and not -5 + 2 = -3.
    const Case cases[] = {
        {0, 0, 0, 0, -1},             // step 7: 7 >> 3 = 0; the index is clamped at the next code
        {0, 0, 7, 11, 8},             // 0 + 7 + 3 + 1
        {100, 10, 15, 100 - 34, 18},  // step 19: 2 + 19 + 9 + 4
        {32760, 88, 7, 32767, 96},    // clamped high
        {-32760, 88, 15, -32768, 96}, // clamped low
        {0, -5, 4, 7, 2},             // a negative index counts as 0
    };
    for (const Case& c : cases) {
        mw::imaadpcm::ChannelState state{c.predictor, c.index};
        EXPECT_EQ(c.sample, mw::imaadpcm::DecodeNibble(state, c.nibble));
        EXPECT_EQ(c.nextIndex, state.index);
    }
}

} // namespace
