#ifndef GAME_IDLEPROMPT_H
#define GAME_IDLEPROMPT_H

#include <cstdint>

#include "engine/core/StopWatch.h"

namespace game {

// The searches' idle reminder: a stopwatch over the frame times and the count of 10 s
// periods since it was last restarted. A reminder is due at the first period and at
// every third after it, so an idle child hears the question at 10, 40, 70, ... seconds.
// Each period restarts the watch from 0; the part of the frame past the period is dropped.
class IdlePrompt {
public:
    static constexpr std::uint32_t kPeriodMs = 10000;

    // Running from 0, no periods counted.
    void Reset() {
        m_Watch.Start();
        m_Count = 0;
    }
    // Not running; the elapsed time stays.
    void Stop() { m_Watch.Stop(); }
    // Adds the frame time; true when a period has just ended and a reminder is due.
    bool Update(std::uint32_t ms);

    bool IsRunning() const { return m_Watch.m_bRunning; }
    std::uint32_t GetCount() const { return m_Count; }

private:
    mw::StopWatch m_Watch;
    std::uint32_t m_Count = 0;
};

} // namespace game

#endif
