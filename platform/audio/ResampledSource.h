#ifndef PLATFORM_RESAMPLEDSOURCE_H
#define PLATFORM_RESAMPLEDSOURCE_H

#include <memory>
#include <vector>

#include "platform/audio/ClipSource.h"
#include "platform/audio/RateConverter.h"

namespace platform {
namespace audio {

// A source read at another rate, band-limited (RateConverter), as it plays: for streamed
// clips, whose frames are decoded as they go. n frames at rate r last round(n x rate / r)
// frames. A source whose rate changes as it plays (a chained Ogg file) keeps being
// converted from its new rate.
class ResampledSource : public ClipSource {
public:
    ResampledSource(std::unique_ptr<ClipSource> source, std::uint32_t rate);

    std::uint32_t Rate() const override { return m_rate; }
    bool Next(std::int32_t& left, std::int32_t& right) override;
    bool Rewind() override;
    std::size_t Read(FrameRun& run, std::size_t max) override;

private:
    // Converts the next block; false when nothing more comes out.
    bool Refill();
    // Reads up to a block of input frames at one rate; silence after the end.
    void ReadInput();

    std::unique_ptr<ClipSource> m_source;
    std::uint32_t m_rate;
    std::uint32_t m_inputRate;
    RateConverter m_converter;
    std::vector<float> m_in;  // stereo frames waiting to go in
    std::vector<float> m_out; // stereo frames converted, from m_outPos on not handed out
    std::vector<std::int16_t> m_run; // the frames of the last Read
    std::size_t m_inFrames = 0;
    std::size_t m_outFrames = 0;
    std::size_t m_outPos = 0;
    // A frame read past a change of rate, kept for the next block.
    std::int32_t m_held[2] = {0, 0};
    bool m_holding = false;
    bool m_sourceEnded = false;
    // Output frames the input read so far lasts, and those handed out.
    double m_duration = 0.0;
    std::uint64_t m_handedOut = 0;
};

} // namespace audio
} // namespace platform

#endif
