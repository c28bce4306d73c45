#ifndef MWFW_TIMERAGENT_H
#define MWFW_TIMERAGENT_H

#include <cstdint>

#include "engine/agent/Agent.h"
#include "engine/core/Timer.h"
#include "engine/math/FixedPoint.h"

namespace mwfw {

// An agent that calls a function when its countdown runs out (again every period when
// repeating). It counts only while attached: from Init of an enabled agent until it is
// disabled. The callback receives the timer agent as its data.
class TimerAgent : public mw::Agent {
    MW_DECLARE_RTTI
public:
    static constexpr std::uint32_t kKeyTime = 0x7C9E7894u; // "time"

    TimerAgent(mw::ContextPool& pool, mw::FixedPoint period, bool repeat, mw::Timer::Callback callback, void* data);
    ~TimerAgent() override;

    void Update(std::uint32_t ms) override;
    // "time": the remaining time in whole seconds; then the agent's keys.
    bool HandleAction(std::uint32_t key, std::uint32_t value) override;
    void EnableImpl() override;
    void DisableImpl() override;
    virtual void DoAction(std::uint32_t action);

    const mw::Timer& GetTimer() const { return m_Timer; }

private:
    mw::Timer m_Timer;
};

} // namespace mwfw

#endif
