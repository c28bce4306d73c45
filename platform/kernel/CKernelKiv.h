#ifndef PLATFORM_CKERNELKIV_H
#define PLATFORM_CKERNELKIV_H

#include <pthread.h>

#include <cstdint>

namespace Vornak {
namespace Tavi {

// The kernel service: a monotonic millisecond clock, a sleep and a plain mutex.
// Cheap to construct; holds nothing.
class CKernelKiv {
public:
    CKernelKiv() {}

    // Milliseconds of a monotonic clock, wrapping at 2^32 (or the manual clock of
    // platform/kernel/ManualClock.h when that is on).
    std::uint32_t GetElapsedTimeAsMSecs() const;

    // The calendar clock in whole seconds since 1970 (platform::CalendarSeconds, which
    // the headless host pins).
    std::uint32_t GetTimeOfDaySeconds() const;

    // Suspends the calling thread for about ms milliseconds; with the manual clock on,
    // advances the manual clock by ms instead.
    void TaskSleep(std::uint32_t ms) const;

    // A default (non-recursive) mutex. Each returns 0 or the pthread error code.
    int InitMutexAttributeObject(pthread_mutexattr_t& attributes) const;
    int InitMutex(pthread_mutex_t& mutex, const pthread_mutexattr_t& attributes) const;
    int LockMutex(pthread_mutex_t& mutex) const;
    int UnlockMutex(pthread_mutex_t& mutex) const;
    int DeInitMutex(pthread_mutex_t& mutex) const;
};

} // namespace Tavi
} // namespace Vornak

#endif
