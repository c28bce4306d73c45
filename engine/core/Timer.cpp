#include "engine/core/Timer.h"

namespace mw {

Timer::Timer() {}

Timer::Timer(FixedPoint period, bool repeat, Callback callback, void* data, std::uint32_t id, bool active)
    : m_Period(period),
      m_Remaining(period),
      m_Callback(callback),
      m_pData(data),
      m_Id(id),
      m_bRepeat(repeat),
      m_bActive(active) {}

void Timer::Update(std::uint32_t ms) {
    if (!m_bActive) return;
    m_Remaining -= FixedPoint(ms) / FixedPoint(1000);
    if (m_Remaining > FixedPoint()) return;
    m_Remaining = FixedPoint();
    // Calling an empty boost::function would throw; a timer without a callback just
    // runs out.
    if (m_Callback) m_Callback(m_pData, m_Id);
    if (m_bRepeat) {
        m_Remaining = m_Period;
        m_bActive = true;
    } else {
        m_bActive = false;
    }
}

} // namespace mw
