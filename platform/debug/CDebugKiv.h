#ifndef PLATFORM_CDEBUGKIV_H
#define PLATFORM_CDEBUGKIV_H

#include <cstdint>

namespace Vornak {
namespace Tavi {

// The debug-output service. A line is written when its level is at or below the
// object's debug level (kDefaultDebugLevel until SetDebugLevel): to standard error,
// appended to the profile's debugLogPath when that is set, and handed to the sink of
// platform/debug/DebugSink.h when one is installed.
class CDebugKiv {
public:
    static const std::uint16_t kDefaultDebugLevel = 1;

    // The module value tags the caller; it does not change the output.
    explicit CDebugKiv(std::uint16_t module);

    void SetDebugLevel(std::uint16_t level);
    std::uint16_t GetDebugLevel() const { return m_level; }
    std::uint16_t GetModule() const { return m_module; }

    // Writes line as text (never as a format); a newline is added when it lacks one.
    void DebugOut(std::uint16_t level, const char* line) const;

private:
    std::uint16_t m_module;
    std::uint16_t m_level;
};

} // namespace Tavi
} // namespace Vornak

#endif
