#include "engine/core/Profiler.h"

namespace mw {

// The times are set by the owner before use; they start at 0 rather than undefined.
Profiler::Profiler(const char* name)
    : m_LastFrameTime(0), m_CurrentTime(0), m_FramesPerSecond(), m_LastFrameDelta(0), m_SumOfDeltas(0),
      m_AverageFrameTime(0), m_FrameCount(0), m_Name(name ? name : "") {}

Profiler::~Profiler() {}

} // namespace mw
