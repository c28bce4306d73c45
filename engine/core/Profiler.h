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

    std::uint32_t m_LastFrameTime;
    std::uint32_t m_CurrentTime;
    FixedPoint m_FramesPerSecond;
    std::uint32_t m_LastFrameDelta;
    std::uint32_t m_SumOfDeltas;
    std::uint32_t m_AverageFrameTime;
    std::uint32_t m_FrameCount;
    std::string m_Name;
};

} // namespace mw

#endif
