#ifndef TOOLS_WRITERS_OGGWRITER_H
#define TOOLS_WRITERS_OGGWRITER_H

#include <cstdint>
#include <vector>

namespace testsupport {

// An Ogg Vorbis file of the interleaved samples, encoded with libvorbisenc at low
// quality (small and quick). Empty when the encoder refuses the rate or channel count.
std::vector<unsigned char> MakeOggVorbis(const std::vector<std::int16_t>& samples, unsigned channels,
                                         std::uint32_t rate);

} // namespace testsupport

#endif
