#ifndef TESTS_SUPPORT_DEBUGCAPTURE_H
#define TESTS_SUPPORT_DEBUGCAPTURE_H

#include <mutex>
#include <string>
#include <vector>

#include "platform/debug/DebugSink.h"

namespace testsupport {

// Collects every debug line written while it lives (from any thread), so tests can
// assert on lines such as "[Correct Answer]". Lines are kept without their newline.
// Puts the previously installed sink back when it goes.
class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    std::vector<std::string> Lines() const;
    // Number of lines holding text anywhere in them.
    std::size_t Count(const std::string& text) const;
    bool Contains(const std::string& text) const { return Count(text) != 0; }
    void Clear();

private:
    static void Receive(void* context, const char* line);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    platform::DebugSink m_previous;
};

} // namespace testsupport

#endif
