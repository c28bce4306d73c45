#ifndef PLATFORM_REPORT_H
#define PLATFORM_REPORT_H

// How every part of platform/ reports a fault or an event worth a line: one line on the
// device's debug output (CDebugKiv, level 1), so it reaches the terminal, the profile's
// debug log and an installed sink alike. Lines longer than 511 bytes are cut.
#include <string>

namespace platform {

void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a line already made, whole whatever its length.
void ReportLine(const std::string& line);
// A line for the profile's debug log and an installed sink, kept off the terminal: the
// reason behind something the user is told in other words (the host's one line for a
// missing sound device).
void Note(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The end of every line saying that a file of the title, of a content pack or of the
// device's shared sounds cannot be used as it is: missing, damaged or refused. The
// engine's readers (mw::RefuseAsset) and the platform's (ReportAsset) end their lines with
// it, so that one rule finds them all in the debug output (the soak counts every such
// line, tools/soak/README.md).
extern const char kAssetFault[];
// The line with the mark at its end.
std::string AssetFaultLine(const std::string& line);
// Report for such a line: it names the file, and the mark is never cut off.
void ReportAsset(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace platform

#endif
