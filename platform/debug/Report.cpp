/*
 * Turns printf-style calls into single debug lines: Report and ReportAsset go through a temporary
 * CDebugKiv at level 1, which its default level lets pass, while Note calls WriteDebugLine
 * directly with the terminal off.
 */
#include "platform/debug/Report.h"

#include <cstdarg>
#include <cstdio>

#include "platform/debug/CDebugKiv.h"
#include "platform/debug/DebugSink.h"

namespace platform {

namespace {

// One line of at most 511 bytes from a format and its arguments.
struct FormattedLine {
    char text[512];
    FormattedLine(const char* format, va_list args) { std::vsnprintf(text, sizeof text, format, args); }
};

} // namespace

void Report(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const FormattedLine line(format, args);
    va_end(args);
    Vornak::Tavi::CDebugKiv(0).DebugOut(1, line.text);
}

void ReportLine(const std::string& line) { Vornak::Tavi::CDebugKiv(0).DebugOut(1, line.c_str()); }

void Note(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const FormattedLine line(format, args);
    va_end(args);
    WriteDebugLine(line.text, false);
}

const char kAssetFault[] = " (asset fault)";

// Trailing newlines go first, so "x\n" becomes "x (asset fault)" on one line.
std::string AssetFaultLine(const std::string& line) {
    std::string marked = line;
    while (!marked.empty() && marked.back() == '\n') marked.pop_back();
    return marked + kAssetFault;
}

void ReportAsset(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const FormattedLine line(format, args);
    va_end(args);
    // The mark is added after the cut to 511 bytes, so a 600-byte message still ends with it.
    ReportLine(AssetFaultLine(line.text));
}

} // namespace platform
