// The headless output: nothing is played, the mix simply follows the kernel clock (real
// or manual), so what it produces depends only on the clock readings at each call.
#include <vector>

#include "platform/audio/AudioDriver.h"
#include "platform/audio/AudioService.h"
#include "platform/kernel/ManualClock.h"

namespace platform {
namespace audio {

namespace {

const std::uint32_t kHeadlessRate = 44100;
const std::size_t kBlockFrames = 1024;

struct HeadlessState {
    std::uint32_t lastClockMs = 0;
    std::uint64_t elapsedMs = 0;
    std::uint64_t framesDone = 0;
    std::vector<std::int16_t> block;
};

bool HeadlessOpen(AudioDevice* device) {
    HeadlessState* state = new HeadlessState();
    state->lastClockMs = ClockNowMs();
    state->block.resize(2 * kBlockFrames);
    device->rate = kHeadlessRate;
    device->driverData = state;
    return true;
}

void HeadlessClose(AudioDevice* device) {
    delete static_cast<HeadlessState*>(device->driverData);
    device->driverData = nullptr;
}

void HeadlessAdvance(AudioDevice* device) {
    HeadlessState* state = static_cast<HeadlessState*>(device->driverData);
    if (!state) return;
    const std::uint32_t now = ClockNowMs();
    const std::uint32_t delta = now - state->lastClockMs;
    state->lastClockMs = now;
    // A clock set backwards (a test switching to its manual clock) mixes nothing.
    if (delta >= 0x80000000u) return;
    state->elapsedMs += delta;
    const std::uint64_t target = state->elapsedMs * device->rate / 1000u;
    if (target <= state->framesDone) return;
    AudioService* service = device->service;
    if (service->IsSilentLocked()) {
        service->SkipLocked(static_cast<std::size_t>(target - state->framesDone));
        state->framesDone = target;
        return;
    }
    while (state->framesDone < target) {
        const std::uint64_t left = target - state->framesDone;
        const std::size_t frames = left < kBlockFrames ? static_cast<std::size_t>(left) : kBlockFrames;
        service->MixLocked(state->block.data(), frames);
        state->framesDone += frames;
    }
}

} // namespace

const AudioDriver g_HeadlessAudioDriver = {"headless", HeadlessOpen, HeadlessClose, HeadlessAdvance, 5};

} // namespace audio
} // namespace platform
