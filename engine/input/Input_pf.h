#ifndef MW_INPUT_PF_H
#define MW_INPUT_PF_H

#include <cstdint>
#include <deque>

#include "engine/screen/TouchStateData.h"
#include "platform/input/CButtonKiv.h"
#include "platform/input/CTouchEventQueue.h"
#include "platform/input/tTouchData.h"

namespace mw {

// Device half of the input singleton: the touch queue the event service fills, the
// button service and the touch records waiting to reach the screen.
class Input_pf {
public:
    Input_pf();
    ~Input_pf();
    Input_pf(const Input_pf&) = delete;
    Input_pf& operator=(const Input_pf&) = delete;

    // Whether the d-pad turns with the screen on this device.
    static bool DpadFollowsOrientation();

    void Suspend();
    // Releases a touch that was down where it last was and drops every touch record
    // that arrived before.
    void Resume();

protected:
    Vornak::Tavi::CTouchEventQueue m_TouchQueue;
    Vornak::Tavi::CButtonKiv m_ButtonService;
    TouchStateData m_LastTouchSample;
    std::uint32_t m_LastReleaseTime;
    std::deque<Vornak::Tavi::tTouchData> m_PendingTouches;
    // The first pending record was applied once already (it changed the stylus); its
    // second application only clears the edge it set.
    bool m_bFrontApplied;
    // No release applied yet: the first one cannot be the second tap of a double tap.
    bool m_bReleaseSeen;
};

} // namespace mw

#endif
