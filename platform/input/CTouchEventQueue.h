#ifndef PLATFORM_CTOUCHEVENTQUEUE_H
#define PLATFORM_CTOUCHEVENTQUEUE_H

#include <vector>

#include "platform/input/tTouchData.h"

namespace Vornak {
namespace Tavi {

// The touch listener the event service fills (once registered with CEventKiv). Host
// thread only: the service delivers while the host pumps its events.
class CTouchEventQueue {
public:
    CTouchEventQueue();
    ~CTouchEventQueue();
    CTouchEventQueue(const CTouchEventQueue&) = delete;
    CTouchEventQueue& operator=(const CTouchEventQueue&) = delete;

    // The records that arrived since the previous call, oldest first. The array is the
    // caller's to read and erase until the next call.
    std::vector<tTouchData>& GetQueue();

    // The event service's side.
    void Deliver(const tTouchData& record);

private:
    std::vector<tTouchData> m_arrived;
    std::vector<tTouchData> m_handedOut;
};

} // namespace Tavi
} // namespace Vornak

#endif
