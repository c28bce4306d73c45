#ifndef TOOLS_WRITERS_WAVWRITER_H
#define TOOLS_WRITERS_WAVWRITER_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/ByteWriter.h"

namespace testsupport {

// Interleaved signed 16-bit samples of a sine wave.
std::vector<std::int16_t> SineWave(std::size_t frames, unsigned channels, std::uint32_t rate, double frequency,
                                   double amplitude = 12000.0);

// Builds RIFF/WAVE files chunk by chunk, so tests can also make the odd and broken ones.
class WavBuilder {
public:
    WavBuilder();
    // "fmt " with the 16 standard bytes plus extraBytes zero bytes.
    WavBuilder& Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t blockAlign,
                    std::uint16_t bitsPerSample, std::size_t extraBytes = 0);
    // The 40-byte "fmt " of tag 65534 (WAVE_FORMAT_EXTENSIBLE) that tools write for 24 and
    // 32 bits or more than two channels: the real tag sits in the sub-format GUID.
    WavBuilder& FmtExtensible(std::uint16_t subTag, std::uint16_t channels, std::uint32_t rate,
                              std::uint16_t blockAlign, std::uint16_t bitsPerSample, std::uint16_t validBits,
                              std::uint32_t channelMask);
    WavBuilder& Data(const std::vector<unsigned char>& bytes);
    // Any chunk; declaredSize overrides the size field (for lying headers).
    WavBuilder& Chunk(const std::string& id, const std::vector<unsigned char>& bytes, std::int64_t declaredSize = -1);
    // Overrides the RIFF size field (by default the file size minus 8).
    WavBuilder& RiffSize(std::uint32_t size);
    // Chunks added from now on get the zero pad byte RIFF puts after an odd size.
    WavBuilder& PadOddChunks(bool pad = true);
    std::vector<unsigned char> Bytes() const;

private:
    ByteWriter m_body;
    bool m_riffSizeSet;
    std::uint32_t m_riffSize;
    bool m_padOddChunks;
};

std::vector<unsigned char> SampleBytes(const std::vector<std::int16_t>& samples);
// Interleaved 16-bit samples widened to 24-bit (low byte 0) or 32-bit (low 16 bits 0).
std::vector<unsigned char> WideSampleBytes(const std::vector<std::int16_t>& samples, unsigned bits);

// A file as a tool writing to a pipe leaves it: the RIFF and data sizes are 0xFFFFFFFF
// because the length was not known when the header went out.
std::vector<unsigned char> MakePipedPcmWav(const std::vector<std::int16_t>& samples, unsigned channels,
                                           std::uint32_t rate);

// The same as another streaming writer leaves it: both sizes 0.
std::vector<unsigned char> MakeZeroSizedPcmWav(const std::vector<std::int16_t>& samples, unsigned channels,
                                               std::uint32_t rate);

// A PCM file of 16-bit samples (interleaved when stereo).
std::vector<unsigned char> MakePcmWav(const std::vector<std::int16_t>& samples, unsigned channels, std::uint32_t rate);
// A PCM file of unsigned 8-bit samples.
std::vector<unsigned char> MakePcm8Wav(const std::vector<std::uint8_t>& samples, unsigned channels,
                                       std::uint32_t rate);

// IMA ADPCM in the block layout the engine reads: per block a 4-byte header per channel
// (predictor, step index, 0) that seeds the decoder without being a sample itself; mono
// then has two samples per byte, low nibble first; stereo has groups of 4 left bytes and
// 4 right bytes. The encoder tracks the decoder exactly, so decoded holds what a correct
// decoder gives back (interleaved when stereo).
struct ImaAdpcmEncoding {
    std::vector<unsigned char> data;
    std::vector<std::int16_t> decoded;
    std::uint16_t blockAlign = 0;
    unsigned channels = 1;
};
// blockAlign must leave whole groups: mono more than 4, stereo 8 plus a multiple of 8.
// The last block is padded with silence.
ImaAdpcmEncoding EncodeImaAdpcm(const std::vector<std::int16_t>& samples, unsigned channels,
                                std::uint16_t blockAlign);
std::vector<unsigned char> MakeImaAdpcmWav(const ImaAdpcmEncoding& encoding, std::uint32_t rate);

} // namespace testsupport

#endif
