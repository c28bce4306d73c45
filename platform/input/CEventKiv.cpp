/*
 * Passes touch queue registrations on to the input service; the object holds no state, so one
 * instance can remove what another registered.
 */
#include "platform/input/CEventKiv.h"

#include "platform/input/InputService.h"

namespace Vornak {
namespace Tavi {

int CEventKiv::RegisterEventListener(CTouchEventQueue* queue, std::uint32_t) {
    platform::input::AddTouchListener(queue);
    return 0;
}

int CEventKiv::UnregisterEventListener(CTouchEventQueue* queue) {
    platform::input::RemoveTouchListener(queue);
    return 0;
}

} // namespace Tavi
} // namespace Vornak
