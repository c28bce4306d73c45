#ifndef PLATFORM_DEBUGSINK_H
#define PLATFORM_DEBUGSINK_H

namespace platform {

// A receiver of every debug line that passes its level filter, called with the line
// (ending in a newline) under the debug service's lock, on the writer's thread.
struct DebugSink {
    void (*func)(void* context, const char* line);
    void* context;
};

// Installs sink (a null func removes it) and returns the one it replaces, so that a
// scoped user can put the previous one back.
DebugSink SetDebugSink(DebugSink sink);

// Hands line to the installed sink, if any (used by CDebugKiv).
void SendToDebugSink(const char* line);

// Writes one debug line (a newline is added when it lacks one) to the profile's debug log
// and the installed sink, and to standard error when toTerminal. The debug service and
// Note (Report.h) write through it.
void WriteDebugLine(const char* line, bool toTerminal);

// Holds back the lines meant for standard error (they still reach the log and the sink at
// once) until EndTerminalHold, for a caller that may say a failure in its own words (the
// host's one line for a window it cannot open). EndTerminalHold writes them out when say
// is set, else drops them.
void HoldTerminalLines();
void EndTerminalHold(bool say);

} // namespace platform

#endif
