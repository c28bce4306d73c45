#ifndef PLATFORM_CLIPSOURCE_H
#define PLATFORM_CLIPSOURCE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {
namespace audio {

// Frames a source hands out in place, channels samples per frame (a mono frame is heard
// on both sides): 16-bit samples, or for a source that reads frame by frame (the default
// ClipSource::Read) its 32-bit frames as Next gave them.
struct FrameRun {
    const std::int16_t* samples = nullptr;
    const std::int32_t* wideSamples = nullptr;
    unsigned channels = 1;
    std::size_t frames = 0;
};

// Where a clip's frames come from, at the source's own rate: one stereo frame at a time
// (mono sources repeat the sample on both sides), or a run of frames at a time.
class ClipSource {
public:
    virtual ~ClipSource() {}
    // Frames per second of the frames Next hands out now; 0 when unusable.
    virtual std::uint32_t Rate() const = 0;
    // Whether Rate() may change as the frames go by (a chained Ogg file).
    virtual bool RateMayChange() const { return false; }
    // The next frame; false at the end (and from then on until Rewind).
    virtual bool Next(std::int32_t& left, std::int32_t& right) = 0;
    // Back to the first frame; false when that is not possible.
    virtual bool Rewind() = 0;
    // The frames Next would give next, at least one and at most max (max > 0), as a run
    // that stays valid until the next call on the source; 0 at the end. Sources that keep
    // their frames hand them out in place; this one gathers Next's in a store of its own.
    virtual std::size_t Read(FrameRun& run, std::size_t max);

private:
    std::vector<std::int32_t> m_store;
};

} // namespace audio
} // namespace platform

#endif
