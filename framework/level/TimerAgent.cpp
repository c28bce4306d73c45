/*
 * Drives a countdown timer from the agent's own update. Enabling and disabling only switch the
 * timer's active flag, and the callback gets this agent as its data.
 */
#include "framework/level/TimerAgent.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::TimerAgent, "TimerAgent", mw::Agent)

TimerAgent::TimerAgent(mw::ContextPool& pool, mw::FixedPoint period, bool repeat, mw::Timer::Callback callback,
                       void*)
    : mw::Agent(pool), m_Timer(period, repeat, callback, this, 0, false) {}

TimerAgent::~TimerAgent() {}

void TimerAgent::Update(std::uint32_t ms) { m_Timer.Update(ms); }

bool TimerAgent::HandleAction(std::uint32_t key, std::uint32_t value) {
    if (key == kKeyTime) {
        // Changes the current countdown only; the period given at construction is not touched.
        m_Timer.m_Remaining = mw::FixedPoint(static_cast<int>(value));
        return true;
    }
    return mw::Agent::HandleAction(key, value);
}

void TimerAgent::EnableImpl() { m_Timer.m_bActive = true; }

// The remaining time is left alone, so enabling again does not restart the countdown here.
void TimerAgent::DisableImpl() { m_Timer.m_bActive = false; }

void TimerAgent::DoAction(std::uint32_t) {}

} // namespace mwfw
