#ifndef PLATFORM_LOOPEDSOURCE_H
#define PLATFORM_LOOPEDSOURCE_H

#include <memory>

#include "platform/audio/ClipSource.h"

namespace platform {
namespace audio {

// Plays its source, then that many further passes, the last frame of one pass followed
// by the first of the next with no gap.
class LoopedSource : public ClipSource {
public:
    LoopedSource(std::unique_ptr<ClipSource> source, std::uint32_t passes)
        : m_source(std::move(source)), m_passes(passes), m_left(passes) {}

    std::uint32_t Rate() const override { return m_source->Rate(); }
    bool RateMayChange() const override { return m_source->RateMayChange(); }
    bool Next(std::int32_t& left, std::int32_t& right) override;
    bool Rewind() override;
    std::size_t Read(FrameRun& run, std::size_t max) override;

private:
    std::unique_ptr<ClipSource> m_source;
    std::uint32_t m_passes;
    std::uint32_t m_left;
};

} // namespace audio
} // namespace platform

#endif
