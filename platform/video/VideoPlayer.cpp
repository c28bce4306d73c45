#include "platform/video/VideoPlayer.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/CAudioKiv.h"
#include "platform/debug/Report.h"

namespace platform {
namespace video {

namespace {

// Above the title's own clips, so that effects never push the sound track out.
const Vornak::Tavi::tAudioPriority kSoundTrackPriority = 255;

} // namespace

VideoPlayer::VideoPlayer(std::unique_ptr<OggTheoraReader> reader, std::uint32_t nowMs)
    : m_reader(std::move(reader)), m_soundId(Vornak::Tavi::kNoAudioID), m_startMs(nowMs), m_pausedMs(0),
      m_pauseStartMs(0), m_endMs(0), m_paused(false), m_ended(false), m_pictureStale(false) {}

std::unique_ptr<VideoPlayer> VideoPlayer::Start(const std::string& videoPath, const std::string& audioPath,
                                                std::uint32_t nowMs) {
    std::unique_ptr<OggTheoraReader> reader = OggTheoraReader::OpenFile(videoPath);
    if (!reader) return nullptr;
    std::unique_ptr<VideoPlayer> player(new VideoPlayer(std::move(reader), nowMs));
    if (!audioPath.empty()) player->StartSound(audioPath);
    // The first picture is due at once.
    player->Advance(nowMs);
    return player;
}

VideoPlayer::~VideoPlayer() {
    if (SoundPlaying()) m_audio->StopAudio(m_soundId, true);
}

void VideoPlayer::StartSound(const std::string& audioPath) {
    // The CAudioKiv keeps the audio service open while the video plays.
    m_audio.reset(new Vornak::Tavi::CAudioKiv());
    platform::audio::ClipParams params;
    params.volume = 100;
    params.priority = kSoundTrackPriority;
    params.pan = 0;
    params.listener = nullptr;
    params.payload = 0;
    params.options = Vornak::Tavi::kAudioOptionsNoDoneMsg;
    // A sound track inside the video file is its Vorbis stream: the audio service's
    // reader passes over the Theora pages. Its first sample goes where its granule
    // positions put it on the video's time line, which starts now, and so does the sound
    // after a lost page.
    if (platform::audio::AudioService* service = platform::audio::AudioService::AcquireIfOpen()) {
        m_soundId = service->StartFile(audioPath, params, platform::audio::OggClipSource::kByGranule);
        platform::audio::AudioService::Release();
    }
    if (m_soundId == Vornak::Tavi::kNoAudioID)
        ReportAsset("CVideoKiv::StartVideo: %s plays without its sound track %s", m_reader->Name().c_str(),
                    audioPath.c_str());
}

bool VideoPlayer::SoundPlaying() const {
    return m_audio && m_soundId != Vornak::Tavi::kNoAudioID && m_audio->IsAudioPlaying(m_soundId);
}

std::uint32_t VideoPlayer::PlayedMs(std::uint32_t nowMs) const {
    if (m_ended) return m_endMs;
    const std::uint32_t until = m_paused ? m_pauseStartMs : nowMs;
    const std::uint32_t played = until - m_startMs - m_pausedMs;
    // A clock set back behind the start (a test taking the manual clock) plays nothing.
    return played >= 0x80000000u ? 0 : played;
}

void VideoPlayer::Advance(std::uint32_t nowMs) {
    if (m_ended || m_paused) return;
    const VideoFormat& format = m_reader->Format();
    const std::uint64_t due = static_cast<std::uint64_t>(PlayedMs(nowMs)) * format.fpsNumerator /
                              (static_cast<std::uint64_t>(format.fpsDenominator) * 1000u);
    // Each frame is shown from its own slot on (a stream may start late or skip frames);
    // the video ends when the slot after its last frame comes.
    for (;;) {
        std::uint64_t slot = 0;
        if (!m_reader->NextFrameSlot(slot)) {
            if (m_reader->EndSlot() <= due) Finish();
            return;
        }
        if (slot > due) return;
        m_reader->NextFrame();
        m_pictureStale = true;
    }
}

void VideoPlayer::Finish() {
    // frames x 1000 x denominator / numerator, rounded up, split so nothing overflows.
    const VideoFormat& format = m_reader->Format();
    const std::uint64_t frames = m_reader->EndSlot();
    const std::uint64_t scaled = static_cast<std::uint64_t>(format.fpsDenominator) * 1000u;
    const std::uint64_t whole = scaled / format.fpsNumerator;
    const std::uint64_t part = scaled % format.fpsNumerator;
    const std::uint64_t end = frames * whole + (frames * part + format.fpsNumerator - 1) / format.fpsNumerator;
    m_endMs = end > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(end);
    m_ended = true;
    if (SoundPlaying()) m_audio->StopAudio(m_soundId, true);
}

void VideoPlayer::Pause(std::uint32_t nowMs) {
    Advance(nowMs);
    if (m_ended || m_paused) return;
    m_paused = true;
    m_pauseStartMs = nowMs;
    if (SoundPlaying()) m_audio->PauseAudio(m_soundId);
}

void VideoPlayer::Resume(std::uint32_t nowMs) {
    if (m_ended || !m_paused) return;
    m_pausedMs += nowMs - m_pauseStartMs;
    m_paused = false;
    if (SoundPlaying()) m_audio->ResumeAudio(m_soundId);
}

void VideoPlayer::Draw(std::uint32_t surfaceWidth, std::uint32_t surfaceHeight) {
    if (m_pictureStale) {
        const VideoFormat& format = m_reader->Format();
        // Only the frame on the screen is turned into RGB; frames passed over are not.
        if (m_reader->ReadPicture(m_rgba)) m_overlay.SetPicture(m_rgba, format.width, format.height);
        m_pictureStale = false;
    }
    m_overlay.Draw(surfaceWidth, surfaceHeight);
}

} // namespace video
} // namespace platform
