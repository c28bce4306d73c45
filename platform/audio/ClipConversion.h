#ifndef PLATFORM_CLIPCONVERSION_H
#define PLATFORM_CLIPCONVERSION_H

#include <cstddef>
#include <cstdint>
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
    // Frame index of the pass; false at and beyond Length().
    bool Frame(std::size_t index, std::int32_t& left, std::int32_t& right);

private:
    // Converts until at least frames frames are kept (or the pass is whole).
    void ConvertUpTo(std::size_t frames);
    // Input frame index of the source, wrapped for a loop, silent outside for a one-off.
    float Input(std::int64_t frame, unsigned channel) const;

    MemoryClipSource m_source;
    unsigned m_channels;
    bool m_looped;
    RateConverter m_converter;
    std::size_t m_length = 0;
    std::int64_t m_nextInput = 0;
    std::size_t m_discard = 0; // output frames of the lead-in still to drop
    std::vector<std::int16_t> m_frames; // m_channels samples per frame
    std::vector<float> m_in;
    std::vector<float> m_out;
};

} // namespace audio
} // namespace platform

#endif
