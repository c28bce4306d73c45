#include "platform/audio/IEventListener.h"

#include "platform/audio/AudioService.h"

namespace Vornak {
namespace Tavi {

IEventListener::IEventListener(const tEventType* pTypes, std::uint32_t count) {
    if (pTypes) m_types.assign(pTypes, pTypes + count);
}

IEventListener::~IEventListener() {
    // Last line of defence; a listener that derives further must unregister itself in its
    // own destructor, since by now its Notify is gone.
    if (platform::audio::AudioService* service = platform::audio::AudioService::AcquireIfOpen()) {
        service->ForgetListener(this);
        platform::audio::AudioService::Release();
    }
}

bool IEventListener::HandlesEvent(tEventType type) const {
    for (tEventType listed : m_types) {
        if (listed == type) return true;
        if ((listed & kEventGroupWildcard) == kEventGroupWildcard &&
            (listed & ~kEventGroupWildcard) == (type & ~kEventGroupWildcard))
            return true;
    }
    return false;
}

} // namespace Tavi
} // namespace Vornak
