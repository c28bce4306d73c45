#ifndef MW_IMAADPCM_H
#define MW_IMAADPCM_H

#include <cstddef>
#include <cstdint>

namespace mw {
namespace imaadpcm {

// The IMA ADPCM standard's tables.
extern const int ima_step_table[89];
extern const int ima_index_table[16];

// One channel's decoder state.
struct ChannelState {
    int predictor;
    int index;
};

// Decodes one 4-bit code and returns the new sample.
std::int16_t DecodeNibble(ChannelState& state, unsigned nibble);

// Bytes of 16-bit samples that Decode writes for dataSize bytes of blocks: whole blocks
// only, two samples per data byte; 0 when blockAlign leaves no data bytes after the
// block's headers (4 bytes per channel; any channel count but 1 is stereo).
std::uint64_t DecodedSize(std::uint64_t dataSize, std::uint32_t blockAlign, std::uint32_t channels);

// Decodes the whole blocks of in into out (DecodedSize bytes, written as little-endian
// signed 16-bit samples, interleaved when stereo). Each block's headers seed the
// predictors without being samples themselves. A stereo block's last partial group of
// 8 bytes, if any, leaves its samples at 0.
void Decode(const unsigned char* in, std::size_t size, std::uint32_t blockAlign, std::uint32_t channels,
            unsigned char* out);

} // namespace imaadpcm
} // namespace mw

#endif
