/*
 * Formats a printf-style message into one line and hands it to the debug output, cutting text
 * beyond 255 characters.
 */
#include "platform/video/VideoReport.h"

#include <cstdarg>
#include <cstdio>

#include "platform/debug/CDebugKiv.h"

namespace platform {
namespace video {

void Report(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    Vornak::Tavi::CDebugKiv debug(0);
    debug.DebugOut(1, line);
}

} // namespace video
} // namespace platform
