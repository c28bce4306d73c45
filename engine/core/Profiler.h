#ifndef MW_PROFILER_H
#define MW_PROFILER_H

#include <cstdint>
#include <string>

#include "engine/math/FixedPoint.h"

namespace mw {

// Frame statistics, filled by their owner (the title's frame statistics).
class Profiler {
public:
    explicit Profiler(const char* name);
    virtual ~Profiler();

    // Set by the owner before use; they start at 0 rather than undefined.
    std::uint32_t m_LastFrameTime = 0;
    std::uint32_t m_CurrentTime = 0;
    FixedPoint m_FramesPerSecond;
    std::uint32_t m_LastFrameDelta = 0;
    std::uint32_t m_SumOfDeltas = 0;
    std::uint32_t m_AverageFrameTime = 0;
    std::uint32_t m_FrameCount = 0;
    std::string m_Name;
};

} // namespace mw

#endif
