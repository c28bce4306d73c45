/*
 * Checks a stopwatch in its two modes: adding the milliseconds passed to Update, or following the
 * game host's frame time. Running, pausing and restarting are tried in both.
 */
#include <gtest/gtest.h>

#include "engine/core/GameHost.h"
#include "engine/core/StopWatch.h"
#include "tests/support/ManualClock.h"

using mw::GameHost;
using mw::StopWatch;

TEST(StopWatch, ArgumentModeGainsTheMillisecondsOfEachRunningUpdate) {
    StopWatch watch;
    watch.Update(100);
    EXPECT_EQ(0u, watch.m_Elapsed) << "a new watch is stopped";
    EXPECT_EQ(0u, watch.m_Updates);

    watch.Start();
    watch.Update(33);
    watch.Update(17);
    EXPECT_EQ(50u, watch.m_Elapsed);
    EXPECT_EQ(2u, watch.m_Updates);

    // A paused watch ignores the update altogether: neither the time nor the update count moves.
    watch.m_bPaused = true;
    watch.Update(1000);
    EXPECT_EQ(50u, watch.m_Elapsed);
    EXPECT_EQ(2u, watch.m_Updates);
    watch.m_bPaused = false;
    watch.Update(1);
    EXPECT_EQ(51u, watch.m_Elapsed);

    watch.Stop();
    watch.Update(5);
    EXPECT_EQ(51u, watch.m_Elapsed);
    // In this mode Start clears both counters; Stop leaves them readable.
    watch.Start();
    EXPECT_EQ(0u, watch.m_Elapsed);
    EXPECT_EQ(0u, watch.m_Updates);
}

// Stopping ends a pause as well: a watch paused, stopped and started again runs.
TEST(StopWatch, StopEndsAPause) {
    StopWatch watch;
    watch.Start();
    watch.m_bPaused = true;
    watch.Stop();
    EXPECT_FALSE(watch.m_bPaused);
    EXPECT_FALSE(watch.m_bRunning);
    watch.Start();
    watch.Update(40);
    EXPECT_EQ(40u, watch.m_Elapsed);
    EXPECT_EQ(1u, watch.m_Updates);
}

TEST(StopWatch, HostClockModeFollowsTheFrameTimeAcrossRestarts) {
    // The clock starts 256 ms before its 32-bit wrap. After 100 ms, the next 200 carry it past
    // zero to 44, and the unsigned difference is still 200.
    testsupport::ManualClockScope clock(0xFFFFFF00u);
    GameHost::Create();
    GameHost& host = *GameHost::s_pGameHost;
    StopWatch watch;
    watch.m_bUseHostClock = true;
    clock.Advance(100);
    host.Update();
    watch.Start();
    clock.Advance(200); // across the kernel clock's wrap
    // The host must update first, since the watch reads the frame time stored there.
    host.Update();
    watch.Update(9999);
    EXPECT_EQ(200u, watch.m_Elapsed) << "the argument is ignored";

    watch.m_bPaused = true;
    clock.Advance(50);
    host.Update();
    watch.Update(0);
    EXPECT_EQ(200u, watch.m_Elapsed);
    watch.m_bPaused = false;
    // The pause did not move the watch's reference time, so the 50 ms arrive now.
    watch.Update(0);
    EXPECT_EQ(250u, watch.m_Elapsed) << "time passed while paused counts once the watch runs on";

    watch.Start();
    clock.Advance(30);
    host.Update();
    watch.Update(0);
    // 250 + 30: Start clears the update count here but not the time.
    EXPECT_EQ(280u, watch.m_Elapsed) << "a restart keeps elapsed in host-clock mode";
    EXPECT_EQ(1u, watch.m_Updates);
    GameHost::Destroy();
}
