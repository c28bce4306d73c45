#ifndef MW_CALLBACKSERIES_H
#define MW_CALLBACKSERIES_H

#include <cstdint>

namespace mw {

// One named value per frame of a sequence; 0 means nothing happens on that frame.
class CallbackSeries {
public:
    CallbackSeries() : m_Hash(0), m_FrameCount(0), m_pValues(nullptr) {}
    CallbackSeries(std::uint32_t hash, std::uint32_t frameCount, const std::uint32_t* values)
        : m_Hash(hash), m_FrameCount(frameCount), m_pValues(values) {}

    std::uint32_t GetHash() const { return m_Hash; }
    std::uint32_t GetFrameCount() const { return m_FrameCount; }
    // The value of a frame; 0 for a frame beyond the series.
    std::uint32_t GetValue(std::uint32_t frame) const { return frame < m_FrameCount ? m_pValues[frame] : 0u; }

private:
    std::uint32_t m_Hash;
    std::uint32_t m_FrameCount;
    const std::uint32_t* m_pValues;
};

} // namespace mw

#endif
