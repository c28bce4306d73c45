/*
 * Serves two clocks: a millisecond clock, real or manual, held in one atomic word, and a calendar
 * clock that is either the system's or pinned. A pinned calendar counts from the millisecond
 * clock, so it follows the manual clock too. The millisecond clock is lock-free, while the
 * calendar's fields share a mutex.
 */
#include "platform/kernel/ManualClock.h"

#include <atomic>
#include <ctime>
#include <mutex>

namespace platform {

namespace {

// Bit 32 says the manual clock is on, the low 32 bits hold its reading. One word, so
// the audio thread never sees the flag and the reading out of step.
const std::uint64_t kManualBit = std::uint64_t(1) << 32;
std::atomic<std::uint64_t> s_manualClock(0);

std::uint32_t RealClockMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                             static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    // Computed in 64 bits, then cut to 32, so the reading wraps after about 49.7 days.
    return static_cast<std::uint32_t>(ms);
}

struct CalendarPin {
    std::mutex mutex;
    bool pinned = false;
    std::uint32_t seconds = 0;
    std::uint32_t kernelMs = 0; // the kernel clock when pinned
};

CalendarPin& Pin() {
    static CalendarPin pin;
    return pin;
}

} // namespace

void UseManualClock(bool on) {
    std::uint64_t old = s_manualClock.load();
    for (;;) {
        const bool isOn = (old & kManualBit) != 0;
        if (isOn == on) return;
        // Turning on starts from the real reading, so time does not jump; turning off clears only
        // the flag.
        const std::uint64_t next = on ? (kManualBit | RealClockMs()) : (old & 0xFFFFFFFFu);
        // A failed exchange reloads old, so the next round decides again on the current state.
        if (s_manualClock.compare_exchange_weak(old, next)) return;
    }
}

bool IsManualClock() {
    return (s_manualClock.load() & kManualBit) != 0;
}

void SetClock(std::uint32_t ms) {
    s_manualClock.store(kManualBit | ms);
}

void AdvanceClock(std::uint32_t ms) {
    std::uint64_t old = s_manualClock.load();
    for (;;) {
        if ((old & kManualBit) == 0) return;
        // Adding in 32 bits keeps a carry out of the flag bit: 0xFFFFFFF0 + 0x20 gives 0x10.
        const std::uint32_t now = static_cast<std::uint32_t>(old) + ms;
        if (s_manualClock.compare_exchange_weak(old, kManualBit | now)) return;
    }
}

std::uint32_t ClockNowMs() {
    const std::uint64_t v = s_manualClock.load();
    if (v & kManualBit) return static_cast<std::uint32_t>(v);
    return RealClockMs();
}

void PinCalendarClock(std::uint32_t seconds) {
    CalendarPin& pin = Pin();
    std::lock_guard<std::mutex> lock(pin.mutex);
    pin.pinned = true;
    pin.seconds = seconds;
    // Stored with seconds under one lock, so a reader never pairs a new base with an old one.
    pin.kernelMs = ClockNowMs();
}

void UseRealCalendarClock() {
    CalendarPin& pin = Pin();
    std::lock_guard<std::mutex> lock(pin.mutex);
    pin.pinned = false;
}

std::uint32_t CalendarSeconds() {
    CalendarPin& pin = Pin();
    std::lock_guard<std::mutex> lock(pin.mutex);
    if (!pin.pinned) return static_cast<std::uint32_t>(std::time(nullptr));
    // Pinned to 1000 at 5000 ms, a reading of 7999 ms gives 1002. Unsigned subtraction also holds
    // across a wrap: from 0xFFFFFF00 to 0x2E8 is 1000 ms.
    return pin.seconds + (ClockNowMs() - pin.kernelMs) / 1000u;
}

} // namespace platform
