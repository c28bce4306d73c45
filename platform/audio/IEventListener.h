#ifndef PLATFORM_IEVENTLISTENER_H
#define PLATFORM_IEVENTLISTENER_H

#include <cstdint>
#include <vector>

#include "platform/audio/AudioTypes.h"

namespace Vornak {
namespace Tavi {

// Base of every message a service hands to a listener.
class IEventMessage {
public:
    explicit IEventMessage(tEventType type) : m_type(type) {}
    virtual ~IEventMessage() {}
    tEventType GetEventType() const { return m_type; }

private:
    tEventType m_type;
};

// Receiver of service events. It is built with the event types it wants; a type whose
// low 11 bits are all set (kAllAudioEvents) takes every event of its group. Notify runs
// on the service's own thread.
class IEventListener {
public:
    IEventListener(const tEventType* pTypes, std::uint32_t count);
    // Also makes sure no service calls the listener any more (see CAudioKiv).
    virtual ~IEventListener();

    virtual tEventStatus Notify(const IEventMessage& msg) = 0;

    bool HandlesEvent(tEventType type) const;

private:
    std::vector<tEventType> m_types;
};

} // namespace Tavi
} // namespace Vornak

#endif
