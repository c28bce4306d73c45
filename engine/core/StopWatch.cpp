/*
 * Adds up elapsed milliseconds from the caller's steps or from differences of the host clock.
 * Start must come before Update, which otherwise does nothing.
 */
#include "engine/core/StopWatch.h"

#include "engine/core/GameHost.h"

namespace mw {

namespace {

// Without a host there is no frame time; the clock stands still.
std::uint32_t HostNow(std::uint32_t fallback) {
    return GameHost::s_pGameHost ? GameHost::s_pGameHost->m_CurrentTime : fallback;
}

} // namespace

StopWatch::StopWatch() {}

StopWatch::~StopWatch() {}

void StopWatch::Start() {
    m_bRunning = true;
    m_Updates = 0;
    if (m_bUseHostClock) {
        m_LastClock = HostNow(m_LastClock);
    } else {
        m_Elapsed = 0;
    }
}

void StopWatch::Update(std::uint32_t ms) {
    if (!m_bRunning || m_bPaused) return;
    ++m_Updates;
    if (m_bUseHostClock) {
        const std::uint32_t now = HostNow(m_LastClock);
        // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 gives 32.
        m_Elapsed += now - m_LastClock;
        m_LastClock = now;
    } else {
        m_Elapsed += ms;
    }
}

} // namespace mw
