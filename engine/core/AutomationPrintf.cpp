#include "engine/core/AutomationPrintf.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/core/AutomationPrintf_pf.h"

namespace mw {

void AutomationPrintf(const char* format, ...) {
    // 255 characters, one more for the newline that may be added, and the NUL.
    char line[257];
    line[0] = '\0';
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(line, 256, format, args);
    va_end(args);
    if (written < 0) line[0] = '\0';
    const std::size_t n = std::strlen(line);
    if (n == 0 || line[n - 1] != '\n') {
        line[n] = '\n';
        line[n + 1] = '\0';
    }
    AutomationPrintf_pf(line);
}

bool RefuseFileV(const char* where, const char* subject, const char* format, va_list args) {
    char fault[200];
    if (std::vsnprintf(fault, sizeof fault, format, args) < 0) fault[0] = '\0';
    if (subject && subject[0]) AutomationPrintf("%s: %s [%s]", where, fault, subject);
    else AutomationPrintf("%s: %s", where, fault);
    return false;
}

bool RefuseFile(const char* where, const char* subject, const char* format, ...) {
    va_list args;
    va_start(args, format);
    RefuseFileV(where, subject, format, args);
    va_end(args);
    return false;
}

} // namespace mw
