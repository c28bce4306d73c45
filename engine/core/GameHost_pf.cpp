#include "engine/core/GameHost_pf.h"

namespace mw {

GameHost_pf::GameHost_pf() {}

GameHost_pf::~GameHost_pf() {}

std::uint32_t GameHost_pf::GetKernelMilliseconds() const {
    return m_Kernel.GetElapsedTimeAsMSecs();
}

void GameHost_pf::KernelSleep(std::uint32_t ms) const {
    m_Kernel.TaskSleep(ms);
}

} // namespace mw
