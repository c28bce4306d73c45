/*
 * Checks a countdown timer that is fed milliseconds and keeps its remaining time in fixed-point
 * seconds. When the time runs out it calls back with its data pointer and id, then either stops or
 * starts a full period again.
 */
#include <gtest/gtest.h>

#include <vector>

#include <boost/bind/bind.hpp>

#include "engine/core/Timer.h"

using mw::FixedPoint;
using mw::Timer;

namespace {

// Records every call, so the size of ids is the number of times the timer ran out.
struct Counter {
    std::vector<std::uint32_t> ids;
    void* lastData = nullptr;
    void Fired(void* data, std::uint32_t id) {
        lastData = data;
        ids.push_back(id);
    }
};

} // namespace

// Milliseconds become seconds as ms * 65536 / 1000, rounded down: 33 gives 2162. The product is
// kept in 32 bits, so 65536 ms wraps to 0 and takes nothing off. Time beyond zero is discarded:
// 2000 ms on a 0.5 s period gives one call, and 600 then 400 ms leaves 32768 - 26214.
TEST(Timer, CountsDownAndCallsOnRunningOut) {
    struct Case {
        const char* what;
        double period;
        bool repeat;
        std::vector<std::uint32_t> updates;
        std::vector<int> callsAfter; // calls so far after each update
        bool activeAtEnd;
        std::int32_t remainingAtEnd;
    };
    const Case cases[] = {
        {"one-shot 1 s by 400 ms", 1.0, false, {400, 400, 400}, {0, 0, 1}, false, 0},
        {"repeating 0.5 s, one long update", 0.5, true, {2000}, {1}, true, 0x8000},
        {"repeating 0.5 s, no overshoot carried", 0.5, true, {600, 400}, {1, 1}, true, 0x8000 - 26214},
        {"one-shot ends and stays ended", 0.1, false, {100, 100, 100}, {1, 1, 1}, false, 0},
        {"33 ms takes raw 2162", 1.0, false, {33}, {0}, true, 0x10000 - 2162},
        {"32768 ms or more wraps the seconds", 1.0, false, {65536}, {0}, true, 0x10000},
        {"exactly reaching zero runs out", 1.0, false, {1000}, {1}, false, 0},
    };
    for (const Case& c : cases) {
        Counter counter;
        Timer timer(FixedPoint(c.period), c.repeat, boost::bind(&Counter::Fired, &counter, boost::placeholders::_1,
                                                                boost::placeholders::_2),
                    &counter, 77, true);
        for (std::size_t i = 0; i < c.updates.size(); ++i) {
            timer.Update(c.updates[i]);
            EXPECT_EQ(c.callsAfter[i], static_cast<int>(counter.ids.size())) << c.what << " update " << i;
        }
        EXPECT_EQ(c.activeAtEnd, timer.m_bActive) << c.what;
        EXPECT_EQ(c.remainingAtEnd, timer.m_Remaining.Raw()) << c.what;
        for (std::uint32_t id : counter.ids) {
            EXPECT_EQ(77u, id);
            EXPECT_EQ(&counter, counter.lastData);
        }
    }
}

TEST(Timer, InactiveTimerStandsStillUntilReArmed) {
    Counter counter;
    // The bound constant 5 replaces the id the timer passes, which is why 5 is recorded and not 0.
    Timer timer(FixedPoint(1), false, boost::bind(&Counter::Fired, &counter, boost::placeholders::_1, 5u), nullptr, 0,
                false);
    timer.Update(5000);
    EXPECT_TRUE(counter.ids.empty());
    EXPECT_EQ(FixedPoint(1), timer.m_Remaining);
    // Setting the flag is enough to arm the timer; the remaining time was not touched while it was
    // inactive.
    timer.m_bActive = true;
    timer.Update(1000);
    EXPECT_EQ(std::vector<std::uint32_t>{5u}, counter.ids);
}

TEST(Timer, RunningOutWithoutACallbackIsHarmless) {
    // With an empty callback the timer must skip the call but still start its next period.
    Timer timer(FixedPoint(0.5), true, Timer::Callback(), nullptr, 0, true);
    timer.Update(600);
    EXPECT_TRUE(timer.m_bActive);
    EXPECT_EQ(FixedPoint(0.5), timer.m_Remaining);
    Timer idle;
    idle.Update(100);
    EXPECT_FALSE(idle.m_bActive);
}
