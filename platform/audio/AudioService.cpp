/*
 * Runs the one shared audio service: counted users open and close it, and m_mutex guards the
 * mixer, the capture, the clip log and the message queue. Most calls first bring the mix up to the
 * clock, then act on the mixer. Clips that end go from m_ends through QueueEnds into m_pending,
 * and the service thread hands them to their listeners with m_mutex released. Where both are
 * needed, m_deliveryMutex is taken before m_mutex.
 */
#include "platform/audio/AudioService.h"

#include <chrono>

#include "platform/BackendTable.h"
#include "platform/DeviceProfile.h"
#include "platform/audio/CAudioEventMessage.h"
#include "platform/audio/MemoryClipSource.h"
#include "platform/audio/OggClipSource.h"
#include "platform/debug/Report.h"
#include "platform/kernel/CKernelKiv.h"

namespace platform {
namespace audio {

using Vornak::Tavi::tAudioID;

// The instance and its user count change only under RegistryMutex.
AudioService* AudioService::sm_pInstance = nullptr;
unsigned AudioService::s_users = 0;

namespace {

const BackendTable<AudioDriver> kDrivers = {&g_HeadlessAudioDriver, &g_SdlAudioDriver};

// Made at first use, so a call from another file's static initialiser finds it ready.
std::mutex& RegistryMutex() {
    static std::mutex s_mutex;
    return s_mutex;
}

} // namespace

// The service opens under the registry lock, so a second caller waits and gets it fully open.
AudioService* AudioService::Acquire() {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    if (!sm_pInstance) {
        sm_pInstance = new AudioService();
        sm_pInstance->Open();
    }
    ++s_users;
    return sm_pInstance;
}

AudioService* AudioService::AcquireIfOpen() {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    if (!sm_pInstance) return nullptr;
    ++s_users;
    return sm_pInstance;
}

void AudioService::Release() {
    AudioService* closing = nullptr;
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        if (s_users == 0) return;
        // Close joins the service thread, so that thread cannot close the service itself. A
        // listener that drops the last user leaves it open with a count of 0, and a later acquire
        // and release from another thread closes it.
        if (--s_users > 0 || !sm_pInstance || sm_pInstance->OnServiceThread()) return;
        closing = sm_pInstance;
        sm_pInstance = nullptr;
    }
    // Done outside the registry lock: Close waits for the service thread, whose listener may
    // itself be acquiring or releasing the service.
    closing->Close();
    delete closing;
}

AudioService::AudioService() {
    m_device.service = this;
}

AudioService::~AudioService() {}

// Tries the backend of the profile, then the fallback. When the fallback was the first pick, there
// is no second try.
bool AudioService::Open() {
    m_device = AudioDevice();
    m_device.service = this;
    m_driver = kDrivers.Pick(Profile().backend);
    if (!m_driver->Open(&m_device) && m_driver != kDrivers.Fallback()) {
        // The host says so to the user; the log keeps which output it was.
        Note("audio: the %s output could not start; mixing %s", m_driver->name, kDrivers.Fallback()->name);
        // The failed Open may have changed the rate or left its own data, so the fallback gets a
        // fresh device.
        m_device = AudioDevice();
        m_device.service = this;
        m_driver = kDrivers.Fallback();
        m_driver->Open(&m_device);
    }
    // The thread waits for this lock, so its id is known before it runs anything.
    std::lock_guard<std::mutex> lock(m_mutex);
    // Read only now, because the driver's Open may have changed the rate.
    m_mixer.SetOutputRate(m_device.rate);
    m_thread = std::thread(&AudioService::ThreadMain, this);
    m_threadId = m_thread.get_id();
    return true;
}

void AudioService::Close() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock, so that a thread between testing m_quit and going to sleep cannot
        // miss the wake-up.
        m_quit = true;
    }
    m_wake.notify_all();
    m_delivered.notify_all();
    // Outside the lock: a device thread may be waiting for it to finish its block.
    m_driver->Close(&m_device);
    if (m_thread.joinable()) m_thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    // The driver and the thread have stopped, so the capture gets no more frames. Messages still
    // queued are dropped unsent.
    m_capture.Finish();
    m_pending.clear();
}

bool AudioService::OnServiceThread() const {
    return std::this_thread::get_id() == m_threadId;
}

void AudioService::ThreadMain() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        // Messages may have been queued while the lock was free, with their wake-up already spent;
        // then the thread must not sleep.
        if (m_pending.empty()) {
            // Without a tick the thread sleeps until QueueEnds or Close wakes it.
            if (m_driver->tickMs)
                m_wake.wait_for(lock, std::chrono::milliseconds(m_driver->tickMs));
            else
                m_wake.wait(lock);
        }
        if (m_quit) break;
        AdvanceLocked();
        if (!m_pending.empty()) {
            // Deliver takes the delivery lock first and then this one, so it cannot be entered
            // with this one held.
            lock.unlock();
            Deliver();
            lock.lock();
        }
    }
}

void AudioService::Deliver() {
    // Taken before the queue lock, so ForgetListener can wait for a call in progress.
    std::lock_guard<std::mutex> delivery(m_deliveryMutex);
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_pending.empty() && !m_quit) {
        const Pending p = m_pending.front();
        m_pending.pop_front();
        // Once popped, the message is in neither the queue nor the listener's hands; this number
        // lets WaitDelivered still see it.
        m_inflightSeq = p.seq;
        // The listener runs without the lock, so it can call the service, for instance to start
        // the next clip.
        lock.unlock();
        if (p.listener->HandlesEvent(Vornak::Tavi::kAudioCompletedEvent)) {
            const Vornak::Tavi::CAudioEventMessage message(Vornak::Tavi::kAudioCompletedEvent,
                                                           Vornak::Tavi::tAudioMsgData{p.id, p.payload});
            p.listener->Notify(message);
        }
        lock.lock();
        m_inflightSeq = 0;
        m_delivered.notify_all();
    }
}

// The caller holds m_mutex. At 100000 entries the older half goes, so the log then holds 50001
// with the new one.
void AudioService::LogLocked(ClipEvent::Kind kind, tAudioID id, const std::string& path,
                             const void* data, std::uint32_t bytes) {
    // Bounded, so that a long headless run cannot grow it without end.
    if (m_clipLog.size() >= 100000) m_clipLog.erase(m_clipLog.begin(), m_clipLog.begin() + 50000);
    m_clipLog.push_back(ClipEvent{kind, id, path, data, bytes,
                                  Vornak::Tavi::CKernelKiv().GetElapsedTimeAsMSecs()});
}

// Advances first, so that clips which ended by the clock's reading now are in the copy.
std::vector<ClipEvent> AudioService::ClipLog() {
    std::lock_guard<std::mutex> lock(m_mutex);
    AdvanceLocked();
    QueueEnds();
    return m_clipLog;
}

void AudioService::ClearClipLog() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clipLog.clear();
}

// Turns ended clips into log entries and queued messages; the caller holds m_mutex. Clips that
// want no message never reach m_ends, so they get no kEnded entry either.
void AudioService::QueueEnds() {
    for (const ClipEnd& end : m_ends) {
        LogLocked(ClipEvent::kEnded, end.id, std::string(), nullptr, 0);
        // The default listener is looked up when the clip ends, not when it started.
        Vornak::Tavi::IEventListener* listener = end.listener ? end.listener : m_defaultListener;
        if (!listener) continue;
        m_pending.push_back(Pending{++m_lastSeq, listener, end.id, end.payload});
    }
    if (!m_ends.empty()) m_wake.notify_one();
    m_ends.clear();
}

// Waits for the messages numbered up to now; later ones do not prolong it. With a target of 7, a
// front of 8 and 7 in flight, it waits until 7 is done. The service thread returns at once, as it
// would be waiting for itself. The lock is free during the wait, so other calls may change the
// state.
void AudioService::WaitDelivered(std::unique_lock<std::mutex>& lock) {
    if (OnServiceThread()) return;
    const std::uint64_t target = m_lastSeq;
    m_delivered.wait(lock, [&] {
        return m_quit || ((m_pending.empty() || m_pending.front().seq > target) &&
                          (m_inflightSeq == 0 || m_inflightSeq > target));
    });
}

// Messages already queued keep the listener they were given.
void AudioService::SetDefaultListener(Vornak::Tavi::IEventListener* listener) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_defaultListener = listener;
}

Vornak::Tavi::IEventListener* AudioService::DefaultListener() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_defaultListener;
}

// Takes the listener out of the playing clips, the default and the queue, then waits for a
// delivery in progress. On the service thread that wait is skipped, because Deliver already holds
// the delivery lock there.
void AudioService::ForgetListener(const Vornak::Tavi::IEventListener* listener) {
    if (!listener) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mixer.ForgetListener(listener);
        if (m_defaultListener == listener) m_defaultListener = nullptr;
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            if (it->listener == listener)
                it = m_pending.erase(it);
            else
                ++it;
        }
        // Dropping messages may be just what a WaitDelivered was waiting for.
        m_delivered.notify_all();
    }
    // A call to the listener already under way finishes before we return.
    if (!OnServiceThread()) std::lock_guard<std::mutex> delivery(m_deliveryMutex);
}

void AudioService::SetResourcePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resourcePath = path;
}

std::string AudioService::ResourcePath() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resourcePath;
}

tAudioID AudioService::StartFile(const std::string& path, const ClipParams& params, OggClipSource::Start start) {
    // Opened before the lock: reading the headers is file work.
    std::unique_ptr<OggClipSource> source = OggClipSource::Open(path, start);
    if (!source) return Vornak::Tavi::kNoAudioID;
    std::unique_lock<std::mutex> lock(m_mutex);
    // Mixes up to now before the clip exists, so that it starts at the present moment and not at
    // the last tick.
    AdvanceLocked();
    const tAudioID id = m_mixer.Start(std::move(source), params, m_ends);
    // Logged before QueueEnds, so the start comes ahead of the end of a clip it pushed out.
    if (id != Vornak::Tavi::kNoAudioID) LogLocked(ClipEvent::kStarted, id, path, nullptr, 0);
    // Read before QueueEnds empties the list. The call waits only when a clip was pushed out, so
    // that its message arrives before the new id is returned.
    const bool pushedOut = !m_ends.empty();
    QueueEnds();
    if (pushedOut) WaitDelivered(lock);
    return id;
}

tAudioID AudioService::StartMemory(const Vornak::Tavi::tAudioHeader& header, const void* data,
                                   const ClipParams& params) {
    // Only 16-bit mono and stereo are taken; other types do not start.
    if (!data || header.sampleRate == 0 || header.dataSize == 0 ||
        (header.type != Vornak::Tavi::kAudioHeaderMono16 && header.type != Vornak::Tavi::kAudioHeaderStereo16))
        return Vornak::Tavi::kNoAudioID;
    const unsigned char* samples = static_cast<const unsigned char*>(data) + header.offsetToData;
    const unsigned channels = header.type == Vornak::Tavi::kAudioHeaderStereo16 ? 2 : 1;
    const MemoryClipSource source(samples, header.dataSize, channels, header.sampleRate);
    std::unique_lock<std::mutex> lock(m_mutex);
    AdvanceLocked();
    const tAudioID id = m_mixer.StartMemory(source, params, m_ends);
    // The log keeps the pointer as the caller gave it, without the offset.
    if (id != Vornak::Tavi::kNoAudioID) LogLocked(ClipEvent::kStarted, id, std::string(), data, header.dataSize);
    const bool pushedOut = !m_ends.empty();
    QueueEnds();
    if (pushedOut) WaitDelivered(lock);
    return id;
}

// A clip that ran out before now is first logged as ended by the advance. The stop is logged even
// when the id is not playing, and ahead of the end it causes.
void AudioService::Stop(tAudioID id, bool suppressMessage) {
    std::unique_lock<std::mutex> lock(m_mutex);
    AdvanceLocked();
    LogLocked(ClipEvent::kStopped, id, std::string(), nullptr, 0);
    m_mixer.Stop(id, suppressMessage, m_ends);
    QueueEnds();
    WaitDelivered(lock);
}

void AudioService::StopAll() {
    std::unique_lock<std::mutex> lock(m_mutex);
    AdvanceLocked();
    // 0 can stand for all clips because the mixer never gives it out as an id.
    LogLocked(ClipEvent::kStopped, 0, std::string(), nullptr, 0);
    m_mixer.StopAll(m_ends);
    QueueEnds();
    WaitDelivered(lock);
}

void AudioService::Pause(tAudioID id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The frames up to now still play; the pause takes hold after them.
    AdvanceLocked();
    m_mixer.Pause(id);
}

void AudioService::Resume(tAudioID id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AdvanceLocked();
    m_mixer.Resume(id);
}

void AudioService::PauseAll() {
    std::lock_guard<std::mutex> lock(m_mutex);
    AdvanceLocked();
    m_mixer.PauseAll();
}

void AudioService::ResumeAll() {
    std::lock_guard<std::mutex> lock(m_mutex);
    AdvanceLocked();
    m_mixer.ResumeAll();
}

// Advancing first means a clip whose last frame is already due is reported as over.
bool AudioService::IsPlaying(tAudioID id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AdvanceLocked();
    return m_mixer.IsPlaying(id);
}

bool AudioService::IsAnyPlaying() {
    std::lock_guard<std::mutex> lock(m_mutex);
    AdvanceLocked();
    return m_mixer.IsAnyPlaying();
}

std::uint32_t AudioService::TimeMs(tAudioID id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AdvanceLocked();
    return m_mixer.TimeMs(id);
}

void AudioService::SetVolume(tAudioID id, std::uint8_t volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Frames due before this call are mixed at the old volume. The other setters advance first for
    // the same reason.
    AdvanceLocked();
    m_mixer.SetVolume(id, volume);
}

std::uint8_t AudioService::Volume(tAudioID id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AdvanceLocked();
    return m_mixer.Volume(id);
}

void AudioService::SetPan(tAudioID id, std::int8_t pan) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AdvanceLocked();
    m_mixer.SetPan(id, pan);
}

std::int8_t AudioService::Pan(tAudioID id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AdvanceLocked();
    return m_mixer.Pan(id);
}

// Takes effect at the next start that finds all voices taken; the mix itself ignores it.
void AudioService::SetPriority(tAudioID id, Vornak::Tavi::tAudioPriority priority) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AdvanceLocked();
    m_mixer.SetPriority(id, priority);
}

Vornak::Tavi::tAudioPriority AudioService::Priority(tAudioID id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AdvanceLocked();
    return m_mixer.Priority(id);
}

void AudioService::SetMasterVolume(std::uint8_t volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AdvanceLocked();
    m_mixer.SetMasterVolume(volume);
}

// Needs no advance, since mixing does not change this value.
std::uint8_t AudioService::MasterVolume() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mixer.MasterVolume();
}

void AudioService::Sync() {
    std::unique_lock<std::mutex> lock(m_mutex);
    AdvanceLocked();
    WaitDelivered(lock);
}

std::uint64_t AudioService::MixedFrames() {
    std::lock_guard<std::mutex> lock(m_mutex);
    AdvanceLocked();
    return m_mixedFrames;
}

bool AudioService::StartCapture(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // What was mixed before belongs to no capture.
    AdvanceLocked();
    return m_capture.Start(path, m_device.rate);
}

bool AudioService::StopCapture() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The capture gets the frames up to now before its file is closed.
    AdvanceLocked();
    return m_capture.Finish();
}

// A running capture counts as sound, because the silence must be written too. Clips paused one by
// one still count as playing.
bool AudioService::IsSilentLocked() const {
    return (m_mixer.ClipCount() == 0 || m_mixer.IsPaused()) && !m_capture.IsActive();
}

// The caller holds m_mutex. The capture gets exactly the block that goes out, and clips that ended
// in it are queued once it is counted.
void AudioService::MixLocked(std::int16_t* out, std::size_t frames) {
    m_mixer.Mix(out, frames, m_ends);
    m_capture.Write(out, frames);
    m_mixedFrames += frames;
    QueueEnds();
}

// For a device thread that does not hold the lock. A backend mixing from its Advance already holds
// it and has to use MixLocked, as the mutex is not recursive.
void AudioService::MixFromDevice(std::int16_t* out, std::size_t frames) {
    std::lock_guard<std::mutex> lock(m_mutex);
    MixLocked(out, frames);
}

} // namespace audio
} // namespace platform
