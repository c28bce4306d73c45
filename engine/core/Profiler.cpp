/*
 * Stores the profiler's name, turning a null one into an empty string.
 */
#include "engine/core/Profiler.h"

namespace mw {

Profiler::Profiler(const char* name) : m_Name(name ? name : "") {}

Profiler::~Profiler() {}

} // namespace mw
