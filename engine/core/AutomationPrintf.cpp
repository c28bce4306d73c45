/*
 * Formats debug lines and refusal messages and passes them to the device half. The variadic
 * refusal functions wrap their va_list versions, which build the text in FileLine and return
 * false. Plain refusals then go through AutomationPrintf and its length limit, while asset
 * refusals skip that buffer.
 */
#include "engine/core/AutomationPrintf.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/AutomationPrintf_pf.h"

namespace mw {

void AutomationPrintf(const char* format, ...) {
    // 255 characters, one more for the newline that may be added, and the NUL.
    char line[257];
    line[0] = '\0';
    va_list args;
    va_start(args, format);
    // The size of 256 counts the NUL, so a full line ends at index 255, where the newline goes,
    // and its NUL moves to index 256.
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

namespace {

// "<where>: <fault> [<subject>]", without the brackets when subject is empty.
std::string FileLine(const char* where, const char* subject, const char* format, va_list args) {
    // Only the fault text is cut, at 199 characters; where and subject are appended whole.
    char fault[200];
    if (std::vsnprintf(fault, sizeof fault, format, args) < 0) fault[0] = '\0';
    std::string line = std::string(where ? where : "") + ": " + fault;
    if (subject && subject[0]) line += std::string(" [") + subject + "]";
    return line;
}

} // namespace

bool RefuseFileV(const char* where, const char* subject, const char* format, va_list args) {
    // Passed as an argument, so a percent sign in a file name is not read as a format.
    AutomationPrintf("%s", FileLine(where, subject, format, args).c_str());
    return false;
}

bool RefuseFile(const char* where, const char* subject, const char* format, ...) {
    va_list args;
    va_start(args, format);
    RefuseFileV(where, subject, format, args);
    va_end(args);
    return false;
}

bool RefuseAssetV(const char* where, const char* subject, const char* format, va_list args) {
    AutomationPrintfAsset_pf(FileLine(where, subject, format, args));
    return false;
}

bool RefuseAsset(const char* where, const char* subject, const char* format, ...) {
    va_list args;
    va_start(args, format);
    RefuseAssetV(where, subject, format, args);
    va_end(args);
    return false;
}

} // namespace mw
