#ifndef PLATFORM_CAUDIOEVENTMESSAGE_H
#define PLATFORM_CAUDIOEVENTMESSAGE_H

#include "platform/audio/IEventListener.h"

namespace Vornak {
namespace Tavi {

// What a clip's end carries: the clip's id and the payload it was started with.
struct tAudioMsgData {
    tAudioID audioID;
    tAudioPayload payload;
};

class CAudioEventMessage : public IEventMessage {
public:
    CAudioEventMessage(tEventType type, const tAudioMsgData& data) : IEventMessage(type), m_data(data) {}

    const tAudioMsgData& GetAudioMsgData() const { return m_data; }
    tAudioID GetAudioID() const { return m_data.audioID; }

private:
    tAudioMsgData m_data;
};

} // namespace Tavi
} // namespace Vornak

#endif
