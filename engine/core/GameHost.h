#ifndef MW_GAMEHOST_H
#define MW_GAMEHOST_H

#include <cstdint>

#include "engine/core/GameHost_pf.h"
#include "engine/math/FixedPoint.h"

namespace mw {

// The engine's clock and random source. Everything that needs "now" reads
// m_CurrentTime, so every part of a frame sees the same time stamp. The fields are
// public and read directly; only Update (and the title's settings) write them.
class GameHost : public GameHost_pf {
public:
    static GameHost* s_pGameHost;

    // Creates the singleton when there is none; a second call does nothing.
    static void Create();
    // Deletes the singleton (if any) and clears s_pGameHost.
    static void Destroy();

    GameHost();
    virtual ~GameHost();

    // Advances one frame and returns the new m_DeltaTime (unsigned, so it stays right
    // across the clock's wrap).
    std::uint32_t Update();

    // The device clock now, counted from m_StartTime (wrapping); unlike m_CurrentTime
    // it moves within a frame.
    std::uint32_t GetCurrentMilliseconds() const;

    // Suspends the calling thread for ms milliseconds.
    void Sleep(std::uint32_t ms) const;

    // One frame in seconds: m_FrameTicks sixtieths, 1/60 being 0x444 in 16.16.
    FixedPoint GetFrameSeconds() const;
    // One frame at the target rate in whole milliseconds (33 at 30 frames per second);
    // 0 when no rate is set.
    std::uint32_t GetFramePeriodMs() const;

    // The system's one generator (RandomSource), shared by every random draw.
    static void SetRandomSeed(std::uint32_t seed);
    // Seeds the generator from the device's time of day in seconds and returns that
    // seed (the headless host pins the time of day, so its runs repeat).
    static std::uint32_t GenerateRandomSeed();
    // A number in 0 .. n-1 (0 without drawing when n is 0; n = 1 still draws).
    static std::uint32_t GetRandomU32(std::uint32_t n);

    std::uint32_t m_StartTime = 0;
    std::uint32_t m_FrameCount = 0;
    std::uint32_t m_LastTime = 0;
    std::uint32_t m_CurrentTime = 0;
    std::uint32_t m_DeltaTime = 0;
    std::uint8_t m_TargetFrameRate = 60;
    std::uint8_t m_FrameTicks = 1;
};

} // namespace mw

#endif
