#include "game/activities/IdlePrompt.h"

namespace game {

bool IdlePrompt::Update(std::uint32_t ms) {
    m_Watch.Update(ms);
    if (m_Watch.m_Elapsed < kPeriodMs) return false;
    // The count goes on over restarts of the period; only Reset clears it.
    m_Watch.Start();
    const std::uint32_t count = m_Count++;
    return count % 3 == 0;
}

} // namespace game
