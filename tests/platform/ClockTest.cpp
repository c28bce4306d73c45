/*
 * Checks the manual clock that the kernel's millisecond reading follows while it is on. A clock
 * scope turns it on at a given reading; kernel objects then read that value, and it moves only
 * through the scope's own calls or a kernel's TaskSleep. When the outermost scope ends the real
 * clock runs again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/kernel/CKernelKiv.h"
#include "platform/kernel/ManualClock.h"
#include "tests/support/ManualClock.h"

using Vornak::Tavi::CKernelKiv;

TEST(ManualClock, MovesOnlyWhenTold) {
    testsupport::ManualClockScope clock(1000);
    CKernelKiv kernel;
    EXPECT_TRUE(platform::IsManualClock());
    EXPECT_EQ(1000u, kernel.GetElapsedTimeAsMSecs());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(1000u, kernel.GetElapsedTimeAsMSecs());
    clock.Advance(33);
    EXPECT_EQ(1033u, kernel.GetElapsedTimeAsMSecs());
    clock.Set(7);
    EXPECT_EQ(7u, kernel.GetElapsedTimeAsMSecs());
}

// The reading is 32 bits wide: 0xFFFFFFF0 + 0x20 is 0x100000010, of which 0x10 is left.
TEST(ManualClock, WrapsAtTwoToThe32) {
    testsupport::ManualClockScope clock(0xFFFFFFF0u);
    clock.Advance(0x20);
    EXPECT_EQ(0x10u, CKernelKiv().GetElapsedTimeAsMSecs());
}

TEST(ManualClock, TaskSleepAdvancesInsteadOfSleeping) {
    testsupport::ManualClockScope clock(500);
    CKernelKiv kernel;
    const auto start = std::chrono::steady_clock::now();
    kernel.TaskSleep(60000);
    // A real sleep would take 60 seconds; the bound of 5 leaves room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(60500u, kernel.GetElapsedTimeAsMSecs());
}

TEST(ManualClock, SwitchingOnFreezesTheRealReadingWithoutAJump) {
    CKernelKiv kernel;
    const std::uint32_t real = kernel.GetElapsedTimeAsMSecs();
    platform::UseManualClock(true);
    const std::uint32_t frozen = kernel.GetElapsedTimeAsMSecs();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(frozen, kernel.GetElapsedTimeAsMSecs());
    // The difference is unsigned, so a frozen reading that lay before the real one would wrap to a
    // huge number and fail here too.
    EXPECT_LT(frozen - real, 1000u);
    platform::UseManualClock(false);
    EXPECT_FALSE(platform::IsManualClock());
    // Advancing the real clock is not possible; the call is ignored.
    platform::AdvanceClock(100000);
    EXPECT_FALSE(platform::IsManualClock());
    // Had the ignored call counted, the difference would be at least 100000.
    EXPECT_LT(kernel.GetElapsedTimeAsMSecs() - real, 100000u);
}

TEST(ManualClock, NestedScopesPutTheOuterReadingBack) {
    {
        testsupport::ManualClockScope outer(100);
        {
            testsupport::ManualClockScope inner(9000);
            inner.Advance(1);
            EXPECT_EQ(9001u, inner.Now());
        }
        EXPECT_TRUE(platform::IsManualClock());
        EXPECT_EQ(100u, outer.Now());
    }
    EXPECT_FALSE(platform::IsManualClock());
}

TEST(ManualClock, AnotherThreadSeesEveryStepInOrder) {
    testsupport::ManualClockScope clock(0);
    std::atomic<bool> done(false);
    bool ordered = true;
    std::uint32_t last = 0;
    // The reader alone writes ordered and last while it runs; the test looks at ordered only after
    // join(), so just done has to be atomic.
    std::thread reader([&] {
        CKernelKiv kernel;
        while (!done.load()) {
            const std::uint32_t now = kernel.GetElapsedTimeAsMSecs();
            if (now < last) ordered = false;
            last = now;
        }
    });
    CKernelKiv kernel;
    for (int i = 0; i < 20000; ++i) kernel.TaskSleep(1);
    // Must come before join(), since the reader loops until it sees done.
    done = true;
    reader.join();
    EXPECT_TRUE(ordered);
    EXPECT_EQ(20000u, clock.Now());
}
