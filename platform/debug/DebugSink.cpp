/*
 * Keeps the one receiver of debug lines; installing and calling it share a non-recursive mutex, so
 * a replaced sink is idle once SetDebugSink returns, and a sink must call neither function.
 */
#include "platform/debug/DebugSink.h"

#include <mutex>

namespace platform {

namespace {

std::mutex& SinkMutex() {
    static std::mutex s_mutex;
    return s_mutex;
}

DebugSink s_sink = {nullptr, nullptr};

} // namespace

DebugSink SetDebugSink(DebugSink sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    DebugSink previous = s_sink;
    s_sink = sink.func ? sink : DebugSink{nullptr, nullptr};
    return previous;
}

void SendToDebugSink(const char* line) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (s_sink.func) s_sink.func(s_sink.context, line);
}

} // namespace platform
