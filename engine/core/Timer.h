#ifndef MW_TIMER_H
#define MW_TIMER_H

#include <cstdint>

#include <boost/function.hpp>

#include "engine/math/FixedPoint.h"

namespace mw {

// A countdown in seconds that calls m_Callback(m_pData, m_Id) when it runs out, once
// or (m_bRepeat) again every period. Driven by its owner's per-frame Update. After a
// one-shot run-out the owner re-arms it by setting m_Remaining and m_bActive.
class Timer {
public:
    typedef boost::function<void(void*, std::uint32_t)> Callback;

    Timer();
    Timer(FixedPoint period, bool repeat, Callback callback, void* data, std::uint32_t id, bool active);

    // Counts down by ms; makes at most one call however long the step, and carries no
    // overshoot into the next period.
    void Update(std::uint32_t ms);

    FixedPoint m_Period;
    FixedPoint m_Remaining;
    Callback m_Callback;
    void* m_pData = nullptr;
    std::uint32_t m_Id = 0;
    bool m_bRepeat = false;
    bool m_bActive = false;
};

} // namespace mw

#endif
