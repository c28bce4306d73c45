#ifndef TESTS_SUPPORT_MANUALCLOCK_H
#define TESTS_SUPPORT_MANUALCLOCK_H

#include <cstdint>

namespace testsupport {

// Puts the kernel clock on the manual clock at startMs for the scope's lifetime, then
// back on the real clock. TaskSleep (and so GameHost::Sleep) advances it meanwhile.
class ManualClockScope {
public:
    explicit ManualClockScope(std::uint32_t startMs = 0);
    ~ManualClockScope();
    ManualClockScope(const ManualClockScope&) = delete;
    ManualClockScope& operator=(const ManualClockScope&) = delete;

    void Set(std::uint32_t ms);
    void Advance(std::uint32_t ms);
    std::uint32_t Now() const;

private:
    bool m_wasManual;
    std::uint32_t m_previousMs;
};

} // namespace testsupport

#endif
