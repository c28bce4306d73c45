/*
 * Builds WAV files in memory, together with the sample data to put in them. WavBuilder appends
 * chunks to one body in call order and puts the RIFF header in front only when the bytes are asked
 * for, so the header can count everything added. The Make functions are short chains over that
 * builder for plain, streamed and ADPCM files. The ADPCM encoder runs a decoder model alongside
 * its own output, which yields both the coded blocks and the samples a decoder should return.
 */
#include "tools/writers/WavWriter.h"

#include <cmath>
#include <cstdlib>

namespace testsupport {

namespace {

const int kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the whole nibble; bit 8 is only the sign, so both halves are equal. Small magnitudes
// (0 to 3) lower the step index by one, large ones raise it by 2 to 8, so the step follows the
// signal's slope.
const int kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// The state a decoder would hold for one channel. Encode changes it only through Decode, which
// keeps both sides in step, rounding errors included.
struct AdpcmChannel {
    int predictor = 0;
    int index = 0;

    // Picks the nibble nearest the sample and moves the state the way the decoder will.
    int Encode(int sample) {
        const int step = kStepTable[index];
        int diff = sample - predictor;
        int nibble = 0;
        if (diff < 0) {
            nibble = 8;
            diff = -diff;
        }
        int s = step;
        // Bits 4, 2 and 1 stand for the step, its half and its quarter, taken greedily. From
        // predictor 0 and index 0 (step 7), sample 10 takes 7 (bit 4), then 3 (bit 2), and leaves
        // 0: nibble 6. Decode then adds 0 + 7 + 3, so the predictor becomes 10 and the index 6.
        for (int mask = 4; mask; mask >>= 1) {
            if (diff >= s) {
                nibble |= mask;
                diff -= s;
            }
            s >>= 1;
        }
        Decode(nibble);
        return nibble;
    }

    int Decode(int nibble) {
        const int step = kStepTable[index];
        // The extra eighth of a step is added for every nibble, so even nibble 0 moves the
        // predictor once the step is 8 or more.
        int diff = step >> 3;
        if (nibble & 4) diff += step;
        if (nibble & 2) diff += step >> 1;
        if (nibble & 1) diff += step >> 2;
        predictor += (nibble & 8) ? -diff : diff;
        // The clamps are part of the decoding rule: they keep the predictor within 16 bits and the
        // index within the 89 steps.
        if (predictor > 32767) predictor = 32767;
        if (predictor < -32768) predictor = -32768;
        index += kIndexTable[nibble];
        if (index < 0) index = 0;
        if (index > 88) index = 88;
        return predictor;
    }

    // Must be written before the block's first nibble is encoded, as it records the state from
    // which the block is decoded.
    void Header(ByteWriter& out) const {
        out.S16(static_cast<std::int16_t>(predictor)).U8(static_cast<std::uint8_t>(index)).U8(0);
    }
};

} // namespace

std::vector<std::int16_t> SineWave(std::size_t frames, unsigned channels, std::uint32_t rate, double frequency,
                                   double amplitude) {
    std::vector<std::int16_t> out;
    out.reserve(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        // At 441 Hz and a rate of 44100 a period is 100 frames, so frame 25 holds the peak, the
        // amplitude itself. The amplitude has to stay within 16 bits, as the cast below does not
        // clamp.
        const double v = amplitude * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / rate);
        // Channels after the first get the inverted wave, so swapped or mixed channels show up in
        // a comparison.
        for (unsigned c = 0; c < channels; ++c)
            out.push_back(static_cast<std::int16_t>(std::lround(c == 0 ? v : -v)));
    }
    return out;
}

WavBuilder::WavBuilder() : m_riffSizeSet(false), m_riffSize(0), m_padOddChunks(false) {}

WavBuilder& WavBuilder::Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t blockAlign,
                            std::uint16_t bitsPerSample, std::size_t extraBytes) {
    ByteWriter fmt;
    // The fourth field is bytes per second: 44100 frames of 4 bytes give 176400.
    fmt.U16(tag).U16(channels).U32(rate).U32(rate * blockAlign).U16(blockAlign).U16(bitsPerSample);
    fmt.Zeros(extraBytes);
    return Chunk("fmt ", fmt.Bytes());
}

WavBuilder& WavBuilder::FmtExtensible(std::uint16_t subTag, std::uint16_t channels, std::uint32_t rate,
                                      std::uint16_t blockAlign, std::uint16_t bitsPerSample, std::uint16_t validBits,
                                      std::uint32_t channelMask) {
    // The sub-format GUID is the tag followed by the fixed tail 0000-0010-8000-00AA00389B71.
    static const unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    ByteWriter fmt;
    fmt.U16(0xFFFE).U16(channels).U32(rate).U32(rate * blockAlign).U16(blockAlign).U16(bitsPerSample);
    // The 22 counts the bytes after it: 2 for the valid bits, 4 for the mask, 2 for the tag and 14
    // for the tail. With the 18 before them the chunk has 40.
    fmt.U16(22).U16(validBits).U32(channelMask).U16(subTag).Raw(kGuidTail, sizeof kGuidTail);
    return Chunk("fmt ", fmt.Bytes());
}

WavBuilder& WavBuilder::Data(const std::vector<unsigned char>& bytes) {
    return Chunk("data", bytes);
}

WavBuilder& WavBuilder::Chunk(const std::string& id, const std::vector<unsigned char>& bytes,
                              std::int64_t declaredSize) {
    m_body.FixedString(id, 4);
    // Only the size field follows declaredSize; the bytes go out whole. Being 64-bit, it can carry
    // both 0 and 0xFFFFFFFF as overrides, with negative meaning the real size.
    m_body.U32(declaredSize >= 0 ? static_cast<std::uint32_t>(declaredSize) : static_cast<std::uint32_t>(bytes.size()));
    m_body.Raw(bytes);
    // Padding goes by the real length, not the declared one. The pad byte is left out of the
    // chunk's size field but counts towards the RIFF size.
    if (m_padOddChunks && bytes.size() % 2 != 0) m_body.U8(0);
    return *this;
}

WavBuilder& WavBuilder::PadOddChunks(bool pad) {
    m_padOddChunks = pad;
    return *this;
}

WavBuilder& WavBuilder::RiffSize(std::uint32_t size) {
    m_riffSizeSet = true;
    m_riffSize = size;
    return *this;
}

std::vector<unsigned char> WavBuilder::Bytes() const {
    ByteWriter out;
    out.FixedString("RIFF", 4);
    // The 4 is for "WAVE". A 16-byte "fmt " and 4 data bytes make a body of 24 + 12 = 36, so the
    // field says 40 in a file of 48 bytes.
    out.U32(m_riffSizeSet ? m_riffSize : static_cast<std::uint32_t>(4 + m_body.Size()));
    out.FixedString("WAVE", 4);
    out.Raw(m_body.Bytes());
    return out.Bytes();
}

std::vector<unsigned char> SampleBytes(const std::vector<std::int16_t>& samples) {
    ByteWriter out;
    for (std::int16_t s : samples) out.S16(s);
    return out.Bytes();
}

std::vector<unsigned char> WideSampleBytes(const std::vector<std::int16_t>& samples, unsigned bits) {
    ByteWriter out;
    for (std::int16_t s : samples) {
        // The zeros come first because WAV samples are little-endian, which leaves the sample in
        // the top bytes: one zero for 24 bits, two for 32. Below 16 bits the unsigned subtraction
        // would wrap.
        out.Zeros(bits / 8 - 2);
        out.S16(s);
    }
    return out.Bytes();
}

namespace {

// A streaming writer's file: both sizes as it left them before the length was known.
std::vector<unsigned char> MakeStreamedPcmWav(const std::vector<std::int16_t>& samples, unsigned channels,
                                              std::uint32_t rate, std::uint32_t sizes) {
    const std::uint16_t align = static_cast<std::uint16_t>(2 * channels);
    return WavBuilder()
        .Fmt(1, static_cast<std::uint16_t>(channels), rate, align, 16)
        .Chunk("data", SampleBytes(samples), sizes)
        .RiffSize(sizes)
        .Bytes();
}

} // namespace

std::vector<unsigned char> MakePipedPcmWav(const std::vector<std::int16_t>& samples, unsigned channels,
                                           std::uint32_t rate) {
    return MakeStreamedPcmWav(samples, channels, rate, 0xFFFFFFFF);
}

std::vector<unsigned char> MakeZeroSizedPcmWav(const std::vector<std::int16_t>& samples, unsigned channels,
                                               std::uint32_t rate) {
    return MakeStreamedPcmWav(samples, channels, rate, 0);
}

std::vector<unsigned char> MakePcmWav(const std::vector<std::int16_t>& samples, unsigned channels,
                                      std::uint32_t rate) {
    const std::uint16_t align = static_cast<std::uint16_t>(2 * channels);
    return WavBuilder().Fmt(1, static_cast<std::uint16_t>(channels), rate, align, 16).Data(SampleBytes(samples)).Bytes();
}

std::vector<unsigned char> MakePcm8Wav(const std::vector<std::uint8_t>& samples, unsigned channels,
                                       std::uint32_t rate) {
    return WavBuilder()
        .Fmt(1, static_cast<std::uint16_t>(channels), rate, static_cast<std::uint16_t>(channels), 8)
        .Data(std::vector<unsigned char>(samples.begin(), samples.end()))
        .Bytes();
}

ImaAdpcmEncoding EncodeImaAdpcm(const std::vector<std::int16_t>& samples, unsigned channels,
                                std::uint16_t blockAlign) {
    ImaAdpcmEncoding enc;
    enc.blockAlign = blockAlign;
    enc.channels = channels == 2 ? 2 : 1;
    const bool stereo = enc.channels == 2;
    const std::size_t headerBytes = stereo ? 8 : 4;
    // Stops the test program on a block size that cannot hold whole groups, as the loops below
    // would overrun the block.
    if (blockAlign <= headerBytes || (stereo && (blockAlign - headerBytes) % 8 != 0)) std::abort();
    // A mono byte holds two frames, a stereo byte half of two channels' worth: 36 bytes mono and
    // 72 bytes stereo both give 64 frames.
    const std::size_t framesPerBlock = (blockAlign - headerBytes) * (stereo ? 1 : 2);
    const std::size_t frames = samples.size() / enc.channels;

    AdpcmChannel state[2];
    ByteWriter out;
    std::size_t frame = 0;
    // Reading past the end gives silence, which fills the last block. So decoded covers whole
    // blocks and can be longer than the input; empty input gives no blocks.
    auto sampleAt = [&](std::size_t f, unsigned c) -> int {
        return f < frames ? samples[f * enc.channels + c] : 0;
    };
    while (frame < frames) {
        // The state carries over from block to block, so the header repeats where the previous
        // block ended.
        state[0].Header(out);
        if (stereo) state[1].Header(out);
        if (!stereo) {
            for (std::size_t i = 0; i < framesPerBlock; i += 2) {
                const int lo = state[0].Encode(sampleAt(frame + i, 0));
                enc.decoded.push_back(static_cast<std::int16_t>(state[0].predictor));
                const int hi = state[0].Encode(sampleAt(frame + i + 1, 0));
                enc.decoded.push_back(static_cast<std::int16_t>(state[0].predictor));
                out.U8(static_cast<std::uint8_t>(lo | (hi << 4)));
            }
        } else {
            for (std::size_t g = 0; g < framesPerBlock; g += 8) {
                // Bytes are written as 4 left, then 4 right, but decoded is interleaved by frame.
                // The 8 frames are therefore gathered here first: frame i of channel c goes to 2 *
                // i + c.
                std::int16_t decoded[16];
                for (unsigned c = 0; c < 2; ++c) {
                    for (std::size_t i = 0; i < 8; i += 2) {
                        const int lo = state[c].Encode(sampleAt(frame + g + i, c));
                        decoded[2 * i + c] = static_cast<std::int16_t>(state[c].predictor);
                        const int hi = state[c].Encode(sampleAt(frame + g + i + 1, c));
                        decoded[2 * (i + 1) + c] = static_cast<std::int16_t>(state[c].predictor);
                        out.U8(static_cast<std::uint8_t>(lo | (hi << 4)));
                    }
                }
                enc.decoded.insert(enc.decoded.end(), decoded, decoded + 16);
            }
        }
        frame += framesPerBlock;
    }
    enc.data = out.Bytes();
    return enc;
}

std::vector<unsigned char> MakeImaAdpcmWav(const ImaAdpcmEncoding& encoding, std::uint32_t rate) {
    return WavBuilder()
        .Fmt(17, static_cast<std::uint16_t>(encoding.channels), rate, encoding.blockAlign, 4, 4)
        .Data(encoding.data)
        .Bytes();
}

} // namespace testsupport
