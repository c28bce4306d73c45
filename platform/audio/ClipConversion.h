#ifndef PLATFORM_CLIPCONVERSION_H
#define PLATFORM_CLIPCONVERSION_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/MemoryClipSource.h"
#include "platform/audio/RateConverter.h"

namespace platform {
namespace audio {

// One pass of a memory clip at the output rate, converted band-limited (RateConverter)
// as far as it has been asked for and kept: every clip playing the same samples at the
// same time reads this one conversion, so an effect is converted once however many
// copies of it overlap or however often it loops. The samples are the caller's and are
// only read while a clip plays them (AudioMixer drops the conversion with the last one).
//
// A pass lasts round(frames x output rate / clip rate). For a looping clip the pass is
// converted as one turn of an endless loop (the end leads into the start and back), so
// the passes join without a click.
class ClipConversion {
public:
    ClipConversion(const MemoryClipSource& source, std::uint32_t outputRate, bool looped);
    ClipConversion(const ClipConversion&) = delete;
    ClipConversion& operator=(const ClipConversion&) = delete;

    std::size_t Length() const { return m_length; }
    // Samples per kept frame: the clip's channel count.
    unsigned Channels() const { return m_channels; }
    // Converts as far as frame end (and a block beyond) unless that is kept already, and
    // answers how many frames from the start are kept: at least end when end <= Length().
    std::size_t KeepUpTo(std::size_t end);
    // The kept frames, Channels() samples each. Their place never changes, so a reader may
    // hold on to them while others make the conversion go further.
    const std::int16_t* Samples() const { return m_frames.get(); }
    // Frame index of the pass; false at and beyond Length().
    bool Frame(std::size_t index, std::int32_t& left, std::int32_t& right);

private:
    // Converts until at least frames frames are kept (or the pass is whole).
    void ConvertUpTo(std::size_t frames);
    // The next input block from the source, wrapped for a loop, silent outside for a one-off.
    void FillInput();

    MemoryClipSource m_source;
    unsigned m_channels;
    bool m_looped;
    RateConverter m_converter;
    std::size_t m_length = 0;
    std::int64_t m_nextInput = 0;
    std::size_t m_discard = 0; // output frames of the lead-in still to drop
    std::unique_ptr<std::int16_t[]> m_frames; // the whole pass, m_channels samples per frame
    std::size_t m_kept = 0;                   // frames converted so far
    std::vector<float> m_in;
    std::vector<float> m_out;
};

} // namespace audio
} // namespace platform

#endif
