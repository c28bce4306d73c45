#include "platform/input/CTouchEventQueue.h"

#include "platform/input/CEventKiv.h"

namespace Vornak {
namespace Tavi {

CTouchEventQueue::CTouchEventQueue() {}

CTouchEventQueue::~CTouchEventQueue() {
    // A queue must not outlive its registration.
    CEventKiv events;
    events.UnregisterEventListener(this);
}

std::vector<tTouchData>& CTouchEventQueue::GetQueue() {
    m_handedOut.clear();
    m_handedOut.swap(m_arrived);
    return m_handedOut;
}

void CTouchEventQueue::Deliver(const tTouchData& record) { m_arrived.push_back(record); }

} // namespace Tavi
} // namespace Vornak
