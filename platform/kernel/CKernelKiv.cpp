/*
 * Forwards the clock calls to the platform clock and the mutex calls to pthreads, passing error
 * codes back unchanged. Only TaskSleep makes a choice, between moving the manual clock and really
 * sleeping.
 */
#include "platform/kernel/CKernelKiv.h"

#include <cerrno>
#include <ctime>
#include <thread>

#include "platform/kernel/ManualClock.h"

namespace Vornak {
namespace Tavi {

std::uint32_t CKernelKiv::GetElapsedTimeAsMSecs() const {
    return platform::ClockNowMs();
}

std::uint32_t CKernelKiv::GetTimeOfDaySeconds() const {
    return platform::CalendarSeconds();
}

void CKernelKiv::TaskSleep(std::uint32_t ms) const {
    if (platform::IsManualClock()) {
        platform::AdvanceClock(ms);
        // Lets other threads polling the clock see the step.
        std::this_thread::yield();
        return;
    }
    timespec left;
    // Split because tv_nsec must stay below one billion: 1500 ms becomes 1 s and 500000000 ns.
    left.tv_sec = static_cast<time_t>(ms / 1000u);
    left.tv_nsec = static_cast<long>(ms % 1000u) * 1000000L;
    // A signal cuts nanosleep short; sleep on for what is left.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

int CKernelKiv::InitMutexAttributeObject(pthread_mutexattr_t& attributes) const {
    int rc = pthread_mutexattr_init(&attributes);
    // The type is set only on an initialised object; the first error is the one returned.
    if (rc == 0) rc = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_DEFAULT);
    return rc;
}

int CKernelKiv::InitMutex(pthread_mutex_t& mutex, const pthread_mutexattr_t& attributes) const {
    return pthread_mutex_init(&mutex, &attributes);
}

// The thread that already holds a default mutex must not lock it again.
int CKernelKiv::LockMutex(pthread_mutex_t& mutex) const {
    return pthread_mutex_lock(&mutex);
}

int CKernelKiv::UnlockMutex(pthread_mutex_t& mutex) const {
    return pthread_mutex_unlock(&mutex);
}

// The mutex must be unlocked by now.
int CKernelKiv::DeInitMutex(pthread_mutex_t& mutex) const {
    return pthread_mutex_destroy(&mutex);
}

} // namespace Tavi
} // namespace Vornak
