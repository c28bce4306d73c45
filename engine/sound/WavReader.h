#ifndef MW_WAVREADER_H
#define MW_WAVREADER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mw {

// What a ".wav" file holds, as stored: the format chunk's fields and the samples, PCM
// bytes as they are in the file and IMA ADPCM decoded to signed 16-bit (interleaved
// stereo for any channel count but 1).
struct WavClip {
    static const std::uint16_t kTagPcm = 1;
    static const std::uint16_t kTagImaAdpcm = 17;

    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0; // 0 until a usable format chunk was read
    std::vector<unsigned char> samples;

    bool HasFormat() const { return bitsPerSample != 0; }
    // The sound buffer's format code: stereo for 2 channels, else mono; 16-bit for 16 bits
    // or ADPCM, else 8-bit.
    std::uint8_t FormatCode() const;
    // Channels and bits of the samples as held here (ADPCM comes decoded).
    unsigned SampleChannels() const;
    unsigned SampleBits() const;
};

// The RIFF/WAVE reader: PCM (tag 1) and IMA ADPCM (tag 17), also when the format chunk
// is the extensible one (tag 65534) standing for them. It walks the chunks while the RIFF
// size, taken as a signed budget, lasts, reads the "fmt " chunk, and reads or decodes the
// first "data" chunk after it; other chunks are skipped, with the zero pad byte after an
// odd size when the file has one. Sizes of all ones (a file written to a pipe) mean "to
// the end of the file", and so does a RIFF size of 0; so does a data size of 0 with bytes
// after it that are not a further chunk. A damaged file gets one debug line
// "SoundBuffer::LoadWavBuffer: <fault> [<name>]".
class WavReader {
public:
    // True when the data chunk was read. clip's format fields are filled as soon as the
    // format chunk is accepted, also when a later step fails.
    static bool Read(const unsigned char* bytes, std::size_t size, const std::string& name, WavClip& clip);

private:
    class Walk;
};

} // namespace mw

#endif
