#ifndef PLATFORM_CEVENTKIV_H
#define PLATFORM_CEVENTKIV_H

#include <cstdint>

namespace Vornak {
namespace Tavi {

class CTouchEventQueue;

// The event service: touch queues registered here receive every touch record the
// input service produces. Cheap to construct; the registrations are the service's.
class CEventKiv {
public:
    CEventKiv() {}

    // Registering a queue twice keeps one registration. Always 0.
    int RegisterEventListener(CTouchEventQueue* queue, std::uint32_t flags);
    // Unknown queues are ignored. Always 0.
    int UnregisterEventListener(CTouchEventQueue* queue);
};

} // namespace Tavi
} // namespace Vornak

#endif
