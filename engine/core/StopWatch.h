#ifndef MW_STOPWATCH_H
#define MW_STOPWATCH_H

#include <cstdint>

namespace mw {

// Accumulates milliseconds while running and not paused: by each update's argument,
// or (m_bUseHostClock) by the host clock's m_CurrentTime since the previous update.
// Owners hold it by setting m_bPaused and read m_Elapsed and m_Updates directly.
class StopWatch {
public:
    StopWatch();
    virtual ~StopWatch();

    // Runs from now: counts updates from 0; in argument mode elapsed restarts at 0, in
    // host-clock mode it goes on from where it was.
    void Start();
    // Also ends a pause, so the next Start runs at once.
    void Stop() {
        m_bRunning = false;
        m_bPaused = false;
    }
    void Update(std::uint32_t ms);

    std::uint32_t m_Elapsed = 0;
    std::uint32_t m_Updates = 0;
    std::uint32_t m_LastClock = 0;
    bool m_bUseHostClock = false;
    bool m_bPaused = false;
    bool m_bRunning = false;
};

} // namespace mw

#endif
