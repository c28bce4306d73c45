/*
 * Turns blocks of IMA ADPCM into little-endian 16-bit samples. Decode walks the whole blocks,
 * seeds one ChannelState per channel from the block's headers and passes each 4-bit code through
 * DecodeNibble, which carries predictor and step index on to the next code. Nothing is carried
 * between blocks, so each one decodes on its own. DecodedSize uses the same block arithmetic, so
 * its result sizes the buffer Decode writes to.
 */
#include "engine/sound/ImaAdpcm.h"

#include "engine/files/ByteReader.h"

namespace mw {
namespace imaadpcm {

const int ima_step_table[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

const int ima_index_table[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

namespace {

void PutSample(unsigned char* out, std::size_t index, std::int16_t sample) {
    const std::uint16_t u = static_cast<std::uint16_t>(sample);
    out[2 * index] = static_cast<unsigned char>(u);
    out[2 * index + 1] = static_cast<unsigned char>(u >> 8);
}

ChannelState ReadHeader(ByteReader& block) {
    ChannelState state;
    state.predictor = block.S16();
    state.index = block.U8();
    block.U8(); // reserved
    return state;
}

} // namespace

// The index is clamped on entry, not after the update, so a header byte above 88 and the -1 or 96
// that an update can leave are brought into the table before use. With predictor 0, index 0 and
// nibble 7, step is 7, difference is 0 + 7 + 3 + 1 = 11, the sample is 11 and the next index is 8.
std::int16_t DecodeNibble(ChannelState& state, unsigned nibble) {
    if (state.index < 0) state.index = 0;
    if (state.index > 88) state.index = 88;
    const int step = ima_step_table[state.index];
    int difference = step >> 3;
    if (nibble & 4) difference += step;
    if (nibble & 2) difference += step >> 1;
    if (nibble & 1) difference += step >> 2;
    int predictor = (nibble & 8) ? state.predictor - difference : state.predictor + difference;
    if (predictor > 32767) predictor = 32767;
    if (predictor < -32768) predictor = -32768;
    state.predictor = predictor;
    state.index += ima_index_table[nibble & 15];
    return static_cast<std::int16_t>(predictor);
}

// A mono blockAlign of 36 leaves 32 data bytes, so 128 bytes per block; a dataSize of 100 holds 2
// blocks and gives 256.
std::uint64_t DecodedSize(std::uint64_t dataSize, std::uint32_t blockAlign, std::uint32_t channels) {
    const std::uint32_t headers = channels == 1 ? 4 : 8;
    if (blockAlign <= headers) return 0;
    const std::uint64_t blocks = dataSize / blockAlign;
    return static_cast<std::uint64_t>(blockAlign - headers) * 4u * blocks;
}

void Decode(const unsigned char* in, std::size_t size, std::uint32_t blockAlign, std::uint32_t channels,
            unsigned char* out) {
    const bool mono = channels == 1;
    const std::uint32_t headers = mono ? 4 : 8;
    if (blockAlign <= headers) return;
    const std::size_t blocks = size / blockAlign;
    const std::size_t dataBytes = blockAlign - headers;
    std::size_t sample = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        ByteReader block(in + b * blockAlign, blockAlign);
        if (mono) {
            ChannelState state = ReadHeader(block);
            for (std::size_t i = 0; i < dataBytes; ++i) {
                const unsigned byte = block.U8();
                PutSample(out, sample++, DecodeNibble(state, byte & 15));
                PutSample(out, sample++, DecodeNibble(state, byte >> 4));
            }
        } else {
            ChannelState state[2];
            state[0] = ReadHeader(block);
            state[1] = ReadHeader(block);
            const std::size_t groups = dataBytes / 8;
            for (std::size_t g = 0; g < groups; ++g) {
                // 4 bytes of left codes then 4 of right, written interleaved.
                for (unsigned c = 0; c < 2; ++c) {
                    for (std::size_t i = 0; i < 4; ++i) {
                        const unsigned byte = block.U8();
                        // sample counts 16-bit values, not frames, so one channel's values lie 2
                        // apart: the left codes of a group fill offsets 0, 2, ... 14 and the right
                        // ones 1, 3, ... 15.
                        PutSample(out, sample + 4 * i + c, DecodeNibble(state[c], byte & 15));
                        PutSample(out, sample + 4 * i + 2 + c, DecodeNibble(state[c], byte >> 4));
                    }
                }
                sample += 16;
            }
            // Skipped places keep the block's output as long as DecodedSize counts it: 12 data
            // bytes give one group of 16 samples plus 8 skipped. Nothing is written there, so out
            // must already hold zeros.
            sample += (dataBytes % 8) * 2;
        }
    }
}

} // namespace imaadpcm
} // namespace mw
