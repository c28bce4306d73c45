/*
 * Forwards the portable audio calls to the running service, and gives a neutral answer when none
 * is open. Each function puts a ServiceUse on its stack, which counts as one more user until the
 * function returns.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioService.h"

namespace platform {
namespace audio {

namespace {

// Holds a user for the length of one call, so the service cannot close under it.
class ServiceUse {
public:
    ServiceUse() : m_service(AudioService::AcquireIfOpen()) {}
    ~ServiceUse() {
        // When the other users let go during the call, this release is the last one and closes the
        // service here.
        if (m_service) AudioService::Release();
    }
    AudioService* operator->() const { return m_service; }
    explicit operator bool() const { return m_service != nullptr; }

private:
    AudioService* m_service;
};

} // namespace

bool IsOpen() {
    // The temporary user is gone once this returns, so the answer may already be out of date.
    return static_cast<bool>(ServiceUse());
}

const char* BackendName() {
    ServiceUse service;
    return service ? service->BackendName() : "";
}

std::uint32_t OutputRate() {
    ServiceUse service;
    return service ? service->OutputRate() : 0;
}

std::uint64_t MixedFrames() {
    ServiceUse service;
    return service ? service->MixedFrames() : 0;
}

void Sync() {
    ServiceUse service;
    if (service) service->Sync();
}

bool StartCapture(const std::string& path) {
    ServiceUse service;
    return service && service->StartCapture(path);
}

bool StopCapture() {
    ServiceUse service;
    return service && service->StopCapture();
}

std::vector<ClipEvent> ClipLog() {
    ServiceUse service;
    return service ? service->ClipLog() : std::vector<ClipEvent>();
}

void ClearClipLog() {
    ServiceUse service;
    if (service) service->ClearClipLog();
}

} // namespace audio
} // namespace platform
