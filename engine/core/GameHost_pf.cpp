/*
 * Forwards clock reads and sleeps to the kernel service; the static time-of-day call has no
 * m_Kernel, so it builds a temporary one.
 */
#include "engine/core/GameHost_pf.h"

namespace mw {

GameHost_pf::GameHost_pf() {}

GameHost_pf::~GameHost_pf() {}

std::uint32_t GameHost_pf::GetKernelMilliseconds() const {
    return m_Kernel.GetElapsedTimeAsMSecs();
}

std::uint32_t GameHost_pf::GetTimeOfDaySeconds() {
    return Vornak::Tavi::CKernelKiv().GetTimeOfDaySeconds();
}

void GameHost_pf::KernelSleep(std::uint32_t ms) const {
    m_Kernel.TaskSleep(ms);
}

} // namespace mw
