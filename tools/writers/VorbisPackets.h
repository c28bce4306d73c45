#ifndef TOOLS_WRITERS_VORBISPACKETS_H
#define TOOLS_WRITERS_VORBISPACKETS_H

#include <ogg/ogg.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace testsupport {

// Encodes interleaved 16-bit samples as one Vorbis stream with libvorbisenc, by default at
// low quality (small and quick; -0.1 to 1), and hands every packet to the caller, which
// pages it as its file needs: the three headers first (header true), then the sound, the
// last packet marked e_o_s. False, before any packet, when the encoder refuses the rate,
// channel count or quality. The same samples encoded again give the same packets, played
// back from the first encoding (kept while they fit a bound) rather than encoded anew.
const float kVorbisQuality = 0.1f;
bool EncodeVorbisPackets(const std::vector<std::int16_t>& samples, unsigned channels, std::uint32_t rate,
                         const std::function<void(ogg_packet& packet, bool header)>& take,
                         float quality = kVorbisQuality);

// The page's bytes, header then body, added to out.
void AppendOggPage(std::vector<unsigned char>& out, const ogg_page& page);

} // namespace testsupport

#endif
