#ifndef PLATFORM_RESAMPLEDSOURCE_H
#define PLATFORM_RESAMPLEDSOURCE_H

#include <memory>
#include <vector>

#include "platform/audio/ClipSource.h"
#include "platform/audio/RateConverter.h"

namespace platform {
namespace audio {

// A source read at another rate, band-limited (RateConverter), as it plays: for streamed
// clips, whose frames are decoded as they go. A source whose rate changes as it plays (a
// chained Ogg file, whose links each have their own rate) is read as stretches of one
// rate each: a stretch of n frames at rate r lasts round(n x rate / r) frames, converted
// on its own (its end flushed, the next one started afresh) or, at this source's own
// rate, handed on unchanged.
class ResampledSource : public ClipSource {
public:
    ResampledSource(std::unique_ptr<ClipSource> source, std::uint32_t rate);

    std::uint32_t Rate() const override { return m_rate; }
    bool Next(std::int32_t& left, std::int32_t& right) override;
    bool Rewind() override;
    std::size_t Read(FrameRun& run, std::size_t max) override;

private:
    // Starts a stretch of the source at inputRate.
    void BeginStretch(std::uint32_t inputRate);
    // The next input frame of the stretch; false at its end (the source ended, or its
    // next frame, then held, has another rate).
    bool NextInput(std::int32_t frame[2]);
    // Frames of a stretch at the output rate, as they come.
    std::size_t ReadThrough(FrameRun& run, std::size_t max);
    // Converts the next block of the stretch; false when nothing more comes out of it.
    bool Refill();
    // Reads up to a block of input frames; silence after the stretch's end.
    void ReadInput();

    std::unique_ptr<ClipSource> m_source;
    std::uint32_t m_rate;
    std::uint32_t m_inputRate = 0;
    std::unique_ptr<RateConverter> m_converter; // null for a stretch at the output rate
    std::vector<float> m_in;  // stereo frames waiting to go in
    std::vector<float> m_out; // stereo frames converted, from m_outPos on not handed out
    std::vector<std::int16_t> m_run; // the converted frames of the last Read
    std::vector<std::int32_t> m_through; // the frames of the last Read at the output rate
    std::size_t m_inFrames = 0;
    std::size_t m_outFrames = 0;
    std::size_t m_outPos = 0;
    // A frame read past a change of rate, kept for the next stretch.
    std::int32_t m_held[2] = {0, 0};
    std::uint32_t m_heldRate = 0;
    bool m_holding = false;
    // The stretch's input is all read: what follows is the filter's flush.
    bool m_stretchEnded = false;
    // Input frames of the stretch read so far, and output frames handed out of it.
    std::uint64_t m_stretchIn = 0;
    std::uint64_t m_stretchOut = 0;
};

} // namespace audio
} // namespace platform

#endif
