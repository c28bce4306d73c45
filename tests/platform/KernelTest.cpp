/*
 * Runs CKernelKiv's clock, sleep and mutex calls against real time and a second real thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/kernel/CKernelKiv.h"
#include "platform/kernel/ManualClock.h"

using Vornak::Tavi::CKernelKiv;

TEST(KernelKiv, RealClockRunsForwardAndSleepsAtLeastTheTimeAsked) {
    ASSERT_FALSE(platform::IsManualClock());
    CKernelKiv kernel;
    const std::uint32_t before = kernel.GetElapsedTimeAsMSecs();
    kernel.TaskSleep(20);
    // Unsigned subtraction keeps the difference right even if the millisecond counter wraps
    // between the two readings.
    const std::uint32_t slept = kernel.GetElapsedTimeAsMSecs() - before;
    EXPECT_GE(slept, 20u);
    EXPECT_LT(slept, 5000u);
}

TEST(KernelKiv, MutexKeepsTwoThreadsApart) {
    CKernelKiv kernel;
    pthread_mutexattr_t attributes;
    pthread_mutex_t mutex;
    ASSERT_EQ(0, kernel.InitMutexAttributeObject(attributes));
    ASSERT_EQ(0, kernel.InitMutex(mutex, attributes));

    // A plain read-modify-write that loses counts unless the lock really excludes.
    volatile long counter = 0;
    const int kRounds = 200000;
    auto work = [&] {
        for (int i = 0; i < kRounds; ++i) {
            kernel.LockMutex(mutex);
            counter = counter + 1;
            kernel.UnlockMutex(mutex);
        }
    };
    std::thread other(work);
    work();
    other.join();
    // 200000 additions from each thread make 400000; one update lost to overlapping reads would
    // leave less.
    EXPECT_EQ(2L * kRounds, counter);
    // The join above ensures that no thread still uses the mutex here.
    EXPECT_EQ(0, kernel.DeInitMutex(mutex));
}
