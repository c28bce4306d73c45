#ifndef TOOLS_WRITERS_OGGWRITER_H
#define TOOLS_WRITERS_OGGWRITER_H

#include <cstdint>
#include <vector>

#include "tools/writers/VorbisPackets.h"

namespace testsupport {

// An Ogg Vorbis file of the interleaved samples, encoded with libvorbisenc at low
// quality (small and quick). Empty when the encoder refuses the rate or channel count.
std::vector<unsigned char> MakeOggVorbis(const std::vector<std::int16_t>& samples, unsigned channels,
                                         std::uint32_t rate);

// Interleaved samples of a sine wave with a quiet hiss under it (a fixed sequence, the
// same every time, of at most hiss either way): the Vorbis encoder then fills a page
// every second or so, as with real sound, where a pure tone's pages last many seconds.
std::vector<std::int16_t> HissingSineWave(std::size_t frames, unsigned channels, std::uint32_t rate, double frequency,
                                          int hiss = 1024);

// One logical stream of a chained file.
struct OggLink {
    std::vector<std::int16_t> samples; // interleaved
    unsigned channels;
    std::uint32_t rate;
    float quality = kVorbisQuality; // other qualities give other codebooks
    // Written under the serial number of the link before (see MakeChainedOggVorbis).
    bool sameSerial = false;
};

// A chained Ogg Vorbis file, as joining files end to end gives: each link a complete
// logical stream (its own headers and serial number, ended by its last page) after the
// one before. Empty when the encoder refuses any link. With oneSerial every link keeps the
// first one's serial number, as joining two files of a writer with a fixed serial gives:
// against the Ogg rules, the links then read as one stream whose headers come again. A
// link marked sameSerial keeps the serial number of the one before in any case.
std::vector<unsigned char> MakeChainedOggVorbis(const std::vector<OggLink>& links, bool oneSerial = false);

// The pages of a logical stream of a kind no player here reads (a data stream a muxer
// interleaves with the sound and pictures), of about bytes bytes in all: its first page,
// marked first, to go among the other streams' first pages, and the rest.
struct OggStreamPages {
    std::vector<unsigned char> first;
    std::vector<unsigned char> rest;
};
OggStreamPages MakeDataStreamPages(std::size_t bytes);

} // namespace testsupport

#endif
