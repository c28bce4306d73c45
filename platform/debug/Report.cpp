#include "platform/debug/Report.h"

#include <cstdarg>
#include <cstdio>

#include "platform/debug/CDebugKiv.h"
#include "platform/debug/DebugSink.h"

namespace platform {

void Report(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    Vornak::Tavi::CDebugKiv(0).DebugOut(1, line);
}

void ReportLine(const std::string& line) { Vornak::Tavi::CDebugKiv(0).DebugOut(1, line.c_str()); }

void Note(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    WriteDebugLine(line, false);
}

const char kAssetFault[] = " (asset fault)";

std::string AssetFaultLine(const std::string& line) {
    std::string marked = line;
    while (!marked.empty() && marked.back() == '\n') marked.pop_back();
    return marked + kAssetFault;
}

void ReportAsset(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    ReportLine(AssetFaultLine(line));
}

} // namespace platform
