#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/GameHost.h"
#include "tests/support/ManualClock.h"

using mw::FixedPoint;
using mw::GameHost;

namespace {

struct HostScope {
    HostScope() { GameHost::Create(); }
    ~HostScope() { GameHost::Destroy(); }
    GameHost& operator*() const { return *GameHost::s_pGameHost; }
    GameHost* operator->() const { return GameHost::s_pGameHost; }
};

} // namespace

TEST(GameHost, CreateKeepsTheFirstInstanceAndDestroyClears) {
    GameHost::Destroy(); // nothing to destroy: no effect
    EXPECT_EQ(nullptr, GameHost::s_pGameHost);
    GameHost::Create();
    GameHost* first = GameHost::s_pGameHost;
    ASSERT_NE(nullptr, first);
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
    EXPECT_EQ(55u, host->m_CurrentTime);
    EXPECT_EQ(45u, host->m_LastTime);
    EXPECT_EQ(10u, host->m_DeltaTime);
    // Within a frame only the device reading moves; the frame stamp stays.
    clock.Advance(7);
    EXPECT_EQ(62u, host->GetCurrentMilliseconds());
    EXPECT_EQ(55u, host->m_CurrentTime);
}

TEST(GameHost, KernelClockWrapKeepsTimesRightModulo2To32) {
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
    EXPECT_EQ(33u, host->GetCurrentMilliseconds());
}

TEST(GameHost, FrameLengths) {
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
        EXPECT_EQ(c.periodMs, host->GetFramePeriodMs()) << int(c.rate);
        EXPECT_EQ(c.secondsRaw, host->GetFrameSeconds().Raw()) << int(c.ticks);
    }
}

TEST(GameHost, RandomNumbersComeFromTheSeededGenerator) {
    const std::uint32_t bounds[] = {1, 2, 7, 1000, 0x80000000u, 0xFFFFFFFFu};
    GameHost::SetRandomSeed(1234);
    std::vector<std::uint32_t> first;
    for (std::uint32_t n : bounds) {
        const std::uint32_t r = GameHost::GetRandomU32(n);
        EXPECT_LT(r, n);
        first.push_back(r);
    }
    // The same seed replays the same numbers, each rand() taken modulo n.
    GameHost::SetRandomSeed(1234);
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], GameHost::GetRandomU32(bounds[i]));
    std::srand(1234);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(static_cast<std::uint32_t>(std::rand()) % bounds[i], first[i]);
    }
}

TEST(GameHost, ZeroDrawsNothingAndOneDrawsANumber) {
    std::srand(99);
    const int a = std::rand();
    const int b = std::rand();

    GameHost::SetRandomSeed(99);
    EXPECT_EQ(0u, GameHost::GetRandomU32(0));
    EXPECT_EQ(a, std::rand()) << "GetRandomU32(0) must not draw";

    GameHost::SetRandomSeed(99);
    EXPECT_EQ(0u, GameHost::GetRandomU32(1));
    EXPECT_EQ(b, std::rand()) << "GetRandomU32(1) draws one number";
}

TEST(GameHost, GeneratedSeedCanBeStoredAndReplayed) {
    const std::uint32_t seed = GameHost::GenerateRandomSeed();
    EXPECT_NE(0u, seed);
    const std::uint32_t a = GameHost::GetRandomU32(1000000);
    GameHost::SetRandomSeed(seed);
    EXPECT_EQ(a, GameHost::GetRandomU32(1000000));
}
