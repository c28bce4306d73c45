#include "engine/core/AutomationPrintf.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace mw {

void AutomationPrintf(const char* format, ...) {
    char line[257];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, 256, format, args);
    va_end(args);
    std::size_t n = std::strlen(line);
    if (n == 0 || line[n - 1] != '\n') {
        line[n] = '\n';
        line[n + 1] = '\0';
    }
    std::fputs(line, stderr);
}

} // namespace mw
