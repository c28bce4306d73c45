#ifndef PLATFORM_CLIPSOURCE_H
#define PLATFORM_CLIPSOURCE_H

#include <cstdint>

namespace platform {
namespace audio {

// Where a clip's frames come from, one stereo frame at a time (mono sources repeat the
// sample on both sides), at the source's own rate.
class ClipSource {
public:
    virtual ~ClipSource() {}
    // Frames per second of the frames Next hands out now; 0 when unusable.
    virtual std::uint32_t Rate() const = 0;
    // The next frame; false at the end (and from then on until Rewind).
    virtual bool Next(std::int32_t& left, std::int32_t& right) = 0;
    // Back to the first frame; false when that is not possible.
    virtual bool Rewind() = 0;
};

} // namespace audio
} // namespace platform

#endif
