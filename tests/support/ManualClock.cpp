/*
 * Saves the clock's mode and reading on entry, before SetClock replaces them, and restores them on
 * exit. With an outer scope at 500, an inner one may start at 0 and advance by 20; the outer then
 * reads 500 again.
 */
#include "tests/support/ManualClock.h"

#include "platform/kernel/ManualClock.h"

namespace testsupport {

ManualClockScope::ManualClockScope(std::uint32_t startMs)
    : m_wasManual(platform::IsManualClock()), m_previousMs(platform::ClockNowMs()) {
    platform::SetClock(startMs);
}

ManualClockScope::~ManualClockScope() {
    // A nested scope hands the outer one back its reading.
    if (m_wasManual) {
        platform::SetClock(m_previousMs);
    } else {
        platform::UseManualClock(false);
    }
}

void ManualClockScope::Set(std::uint32_t ms) { platform::SetClock(ms); }
void ManualClockScope::Advance(std::uint32_t ms) { platform::AdvanceClock(ms); }
std::uint32_t ManualClockScope::Now() const { return platform::ClockNowMs(); }

} // namespace testsupport
