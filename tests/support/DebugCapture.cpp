/*
 * Installs a static callback, with this object as its context, as the debug sink and guards the
 * collected lines with one mutex. Nested captures have to end in reverse order, since each puts
 * back the sink it found.
 */
#include "tests/support/DebugCapture.h"

namespace testsupport {

DebugCapture::DebugCapture() {
    m_previous = platform::SetDebugSink(platform::DebugSink{&DebugCapture::Receive, this});
}

DebugCapture::~DebugCapture() {
    platform::SetDebugSink(m_previous);
}

void DebugCapture::Receive(void* context, const char* line) {
    DebugCapture* self = static_cast<DebugCapture*>(context);
    std::string text(line);
    // At most one newline is removed.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    std::lock_guard<std::mutex> lock(self->m_mutex);
    self->m_lines.push_back(text);
}

// Returns a copy, usable after the lock is released.
std::vector<std::string> DebugCapture::Lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

std::size_t DebugCapture::Count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t n = 0;
    for (const std::string& line : m_lines) {
        if (line.find(text) != std::string::npos) ++n;
    }
    return n;
}

void DebugCapture::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}

} // namespace testsupport
