#ifndef PLATFORM_MANUALCLOCK_H
#define PLATFORM_MANUALCLOCK_H

#include <cstdint>

// The kernel clock can be switched from the real monotonic clock to a manual one that
// only moves when told, so tests and the headless host get deterministic frame timing.
// While the manual clock is on, CKernelKiv::TaskSleep does not sleep: it advances the
// manual clock by the requested time instead, so throttles and polling loops stay
// deterministic (a thread that must not move the clock should not call it then).
// Every call here is safe from any thread.
namespace platform {

// On: the clock freezes at its current reading and from then on moves only through
// SetClock, AdvanceClock and TaskSleep. Off: back to the real clock. Repeating the
// current state changes nothing.
void UseManualClock(bool on);
bool IsManualClock();

// Turns the manual clock on (if it is not) and sets it to ms.
void SetClock(std::uint32_t ms);

// Moves the manual clock forward by ms, wrapping at 2^32; no effect on the real clock.
void AdvanceClock(std::uint32_t ms);

// The clock's reading in milliseconds (what CKernelKiv::GetElapsedTimeAsMSecs returns).
std::uint32_t ClockNowMs();

// The calendar clock: whole seconds since 1970, what the title reads as the time of day
// (its random seeds among others). Real by default. PinCalendarClock(s) makes it read s
// now and from then on s plus the whole seconds the kernel clock above has moved since,
// so under the manual clock it is as repeatable as the frames; UseRealCalendarClock
// undoes it.
void PinCalendarClock(std::uint32_t seconds);
void UseRealCalendarClock();
std::uint32_t CalendarSeconds();

} // namespace platform

#endif
