/*
 * Exercises the single game host: its creation and destruction, its frame timing and the random
 * numbers drawn through it. Time comes from a manual clock, so a test advances it by a chosen
 * amount and compares exact milliseconds. The clock scope has to be declared before the host
 * scope, because the host takes its start time when it is created. Random tests fix the seed,
 * script the generator or pin the calendar so that draws can be predicted.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/GameHost.h"
#include "platform/kernel/ManualClock.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ScriptedRandom.h"

using mw::FixedPoint;
using mw::GameHost;

namespace {

// Ties the one static host to a block. Scopes must not nest: Create keeps an existing host, so the
// inner scope would share it and its destructor would destroy it under the outer one.
struct HostScope {
    HostScope() { GameHost::Create(); }
    ~HostScope() { GameHost::Destroy(); }
    GameHost& operator*() const { return *GameHost::s_pGameHost; }
    GameHost* operator->() const { return GameHost::s_pGameHost; }
};

struct CalendarPin {
    explicit CalendarPin(std::uint32_t seconds) { platform::PinCalendarClock(seconds); }
    // Goes back to the real calendar even when a failed assertion leaves the test early, so later
    // tests do not inherit the pinned time.
    ~CalendarPin() { platform::UseRealCalendarClock(); }
};

} // namespace

TEST(GameHost, CreateKeepsTheFirstInstanceAndDestroyClears) {
    GameHost::Destroy(); // nothing to destroy: no effect
    EXPECT_EQ(nullptr, GameHost::s_pGameHost);
    GameHost::Create();
    GameHost* first = GameHost::s_pGameHost;
    ASSERT_NE(nullptr, first);
    // Marks the instance. A replacement could be allocated at the same address, but its frame
    // count would start at 0 again.
    first->m_FrameCount = 42;
    GameHost::Create();
    EXPECT_EQ(first, GameHost::s_pGameHost);
    EXPECT_EQ(42u, GameHost::s_pGameHost->m_FrameCount);
    GameHost::Destroy();
    EXPECT_EQ(nullptr, GameHost::s_pGameHost);
}

TEST(GameHost, StartsWithTheDefaults) {
    testsupport::ManualClockScope clock(5000);
    HostScope host;
    EXPECT_EQ(5000u, host->m_StartTime);
    EXPECT_EQ(0u, host->m_FrameCount);
    EXPECT_EQ(0u, host->m_CurrentTime);
    EXPECT_EQ(0u, host->m_DeltaTime);
    EXPECT_EQ(60, host->m_TargetFrameRate);
    EXPECT_EQ(1, host->m_FrameTicks);
}

TEST(GameHost, UpdateCountsFramesAndMeasuresTheDelta) {
    testsupport::ManualClockScope clock(1000);
    HostScope host;
    clock.Advance(25);
    EXPECT_EQ(25u, host->Update()) << "the first delta runs from construction";
    for (int i = 0; i < 3; ++i) {
        clock.Advance(10);
        EXPECT_EQ(10u, host->Update());
    }
    EXPECT_EQ(4u, host->m_FrameCount);
    // 25 + 3 * 10 = 55 milliseconds since construction, not the clock's own 1055; the stamp before
    // it was 45.
    EXPECT_EQ(55u, host->m_CurrentTime);
    EXPECT_EQ(45u, host->m_LastTime);
    EXPECT_EQ(10u, host->m_DeltaTime);
    // Within a frame only the device reading moves; the frame stamp stays.
    clock.Advance(7);
    EXPECT_EQ(62u, host->GetCurrentMilliseconds());
    EXPECT_EQ(55u, host->m_CurrentTime);
}

TEST(GameHost, KernelClockWrapKeepsTimesRightModulo2To32) {
    // Unsigned subtraction carries the times across the wrap. From 0xFFFFFFF0 in steps of 10 the
    // clock reads 0xFFFFFFFA and then 4; 4 - 0xFFFFFFFA is 10 and 4 - 0xFFFFFFF0 is 20, both
    // modulo 2 to the 32.
    struct Case {
        std::uint32_t start;
        std::uint32_t step;
    };
    const Case cases[] = {
        {0xFFFFFFF0u, 10},  // wraps on the second step
        {0xFFFFFFFFu, 1},   // wraps on the first step
        {0x80000000u, 33},
    };
    for (const Case& c : cases) {
        testsupport::ManualClockScope clock(c.start);
        HostScope host;
        for (std::uint32_t frame = 1; frame <= 4; ++frame) {
            clock.Advance(c.step);
            EXPECT_EQ(c.step, host->Update()) << std::hex << c.start << " frame " << frame;
            EXPECT_EQ(frame * c.step, host->m_CurrentTime);
        }
    }
}

TEST(GameHost, SleepGoesThroughTheKernelClock) {
    testsupport::ManualClockScope clock(0);
    HostScope host;
    host->Sleep(33);
    // The reading moves without an Update, since it asks the clock and not the frame stamp.
    EXPECT_EQ(33u, host->GetCurrentMilliseconds());
}

TEST(GameHost, FrameLengths) {
    // The period follows the rate in whole milliseconds, 1000 / 60 = 16 and 1000 / 30 = 33. The
    // seconds follow the ticks: raw 0x444 is 1092 / 65536, just under a sixtieth, and two ticks
    // double it to 0x888.
    struct Case {
        std::uint8_t rate;
        std::uint8_t ticks;
        std::uint32_t periodMs;
        std::int32_t secondsRaw;
    };
    const Case cases[] = {
        {60, 1, 16, 0x444},
        {30, 2, 33, 0x888},
        {0, 0, 0, 0}, // no rate: no period rather than a division by zero
    };
    HostScope host;
    for (const Case& c : cases) {
        host->m_TargetFrameRate = c.rate;
        host->m_FrameTicks = c.ticks;
        // The cast to int makes the message show a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(c.periodMs, host->GetFramePeriodMs()) << int(c.rate);
        EXPECT_EQ(c.secondsRaw, host->GetFrameSeconds().Raw()) << int(c.ticks);
    }
}

TEST(GameHost, ASeedGivesTheSameDrawsOnEveryPlatform) {
    // The generator is a defined one (PCG, 64-bit state): these are its first raw
    // 31-bit values for seed 1234, whatever the C library.
    const std::uint32_t raw[] = {1326752084u, 104804337u, 597860261u, 1624871055u};
    struct Case {
        std::uint32_t n;
        const char* what;
    };
    const Case cases[] = {
        {0x80000000u, "the whole raw range"},
        {0xFFFFFFFFu, "a bound above the raw range"},
        {1000, "a small bound takes the raw value modulo n"},
        {7, "an odd bound"},
    };
    for (int pass = 0; pass < 2; ++pass) {
        GameHost::SetRandomSeed(1234);
        for (std::size_t i = 0; i < 4; ++i) {
            // A bound above the raw value leaves it unchanged, while 597860261 % 1000 gives 261
            // and 1624871055 % 7 gives 3. The second pass reseeds and must see the same four
            // values.
            EXPECT_EQ(raw[i] % cases[i].n, GameHost::GetRandomU32(cases[i].n)) << cases[i].what << ", pass " << pass;
        }
    }
    GameHost::SetRandomSeed(1235);
    EXPECT_NE(raw[0], GameHost::GetRandomU32(0x80000000u)) << "the next seed starts elsewhere";
}

TEST(GameHost, ZeroDrawsNothingAndOneDrawsANumber) {
    testsupport::ScriptedRandom random(99);
    EXPECT_EQ(0u, GameHost::GetRandomU32(0));
    EXPECT_TRUE(random.Log().empty()) << "GetRandomU32(0) must not draw";
    // The result can only be 0, yet the generator still moves on, so skipping this draw would
    // shift the numbers that follow it.
    EXPECT_EQ(0u, GameHost::GetRandomU32(1));
    EXPECT_EQ((std::vector<testsupport::Draw>{{1, 0}}), random.Log()) << "GetRandomU32(1) draws one number";
}

TEST(GameHost, GeneratedSeedIsTheTimeOfDayAndReplays) {
    // Real calendar: some time after 2020.
    const std::uint32_t now = GameHost::GenerateRandomSeed();
    EXPECT_GT(now, 1577836800u);

    // The device's calendar reading, which the headless host pins, is the seed.
    testsupport::ManualClockScope clock(500);
    const CalendarPin pin(1700000000u);
    EXPECT_EQ(1700000000u, GameHost::GenerateRandomSeed());
    // GenerateRandomSeed also seeds the generator, so this draw comes back below once the same
    // number is set by hand.
    const std::uint32_t a = GameHost::GetRandomU32(1000000);
    clock.Advance(2999);
    // Whole seconds are counted from the moment of pinning: 2999 ms gives 2, and one more
    // millisecond gives 3.
    EXPECT_EQ(1700000002u, GameHost::GenerateRandomSeed()) << "the pinned calendar moves with the kernel clock";
    clock.Advance(1);
    EXPECT_EQ(1700000003u, GameHost::GenerateRandomSeed());
    GameHost::SetRandomSeed(1700000000u);
    EXPECT_EQ(a, GameHost::GetRandomU32(1000000));

    // A new host seeds itself from the calendar, so a pinned calendar repeats its draws.
    clock.Set(500);
    // With the clock back at 500 the calendar reads 1700000000 again, so both hosts below seed
    // themselves alike.
    std::vector<std::uint32_t> runs[2];
    for (std::vector<std::uint32_t>& run : runs) {
        GameHost::SetRandomSeed(run.size() + 77); // whatever came before
        HostScope host;
        for (int i = 0; i < 5; ++i) run.push_back(GameHost::GetRandomU32(1u << 20));
    }
    EXPECT_EQ(runs[0], runs[1]);
    GameHost::SetRandomSeed(1700000000u);
    EXPECT_EQ(GameHost::GetRandomU32(1u << 20), runs[0][0]) << "seeded with the calendar's reading";
}
