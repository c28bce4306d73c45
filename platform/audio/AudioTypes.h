#ifndef PLATFORM_AUDIOTYPES_H
#define PLATFORM_AUDIOTYPES_H

#include <cstdint>

// Types and constants of the audio service and its event messages.
namespace Vornak {
namespace Tavi {

typedef std::uint32_t tEventType;
typedef std::int32_t tEventStatus;
typedef std::uint32_t tAudioID;
typedef std::uint8_t tAudioPriority;
typedef std::uint32_t tAudioPayload;
typedef std::uint32_t tAudioOptionsFlags;

const tEventStatus kEventStatusOK = 0;

// A listed event type whose low 11 bits are all set stands for every event of its group.
const tEventType kEventGroupWildcard = 0x7FF;

const tEventType kAllAudioEvents = 0x100007FF;
const tEventType kAudioCompletedEvent = 0x10000401;
const tEventType kMidiCompletedEvent = 0x10000402;
const tEventType kAudioCuePointEvent = 0x10000403;
const tEventType kAudioLoopEndEvent = 0x10000404;
const tEventType kAudioMidiEvent = 0x10000405;
const tEventType kAudioTimeEvent = 0x10000406;

// The id StartAudio answers when a clip cannot start.
const tAudioID kNoAudioID = 0xFFFFFFFFu;

// Start options. Without the done bit a clip ends without a message; with the loop bit
// the payload is the number of further passes (0x40000000 plays for as good as ever).
const tAudioOptionsFlags kAudioOptionsNoDoneMsg = 0;
const tAudioOptionsFlags kAudioOptionsDoneMsgAfterComplete = 1;
const tAudioOptionsFlags kAudioOptionsLooped = 2;

// Clip format in tAudioHeader::type.
const std::uint16_t kAudioHeaderMono16 = 0;
const std::uint16_t kAudioHeaderStereo16 = 1;

// Describes signed 16-bit little-endian samples handed to StartAudio from memory.
struct tAudioHeader {
    std::uint32_t offsetToData; // bytes before the samples in the data pointer, normally 0
    std::uint16_t type;         // kAudioHeaderMono16 or kAudioHeaderStereo16
    std::uint16_t sampleRate;   // Hz
    std::uint32_t dataSize;     // bytes of sample data after offsetToData
};

// Fill callback of a memory clip. This stand-in plays only data handed over whole, so a
// start that names a callback is refused.
typedef bool (*tGetAudioDataFn)(void* pToken, void* pBuffer, std::uint32_t bufferSize);

} // namespace Tavi
} // namespace Vornak

#endif
