/*
 * Loads a wave file into one block of samples in the device's form and counts the holders that
 * share it. The constructor reads the file and takes the first reference; AddClip notes clips
 * started on the samples, and the Release that reaches 0 stops those still playing before the
 * memory goes. A static pair runs the same reader for callers that want the file's own samples in
 * a plain array.
 */
#include "engine/sound/SoundBuffer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "engine/files/Loader.h"
#include "engine/sound/SampleConverter.h"
#include "engine/sound/SoundPlayer.h"
#include "engine/sound/WavReader.h"

namespace mw {

namespace {

// Lets a unique_ptr give the bytes back to Loader, so the early returns in both readers below free
// the file too.
struct FileDeleter {
    void operator()(unsigned char* bytes) const { Loader::UnloadFile(bytes); }
};

// The whole file, or null when it cannot be read (silently: a missing file is no fault).
std::unique_ptr<unsigned char, FileDeleter> ReadFile(const std::string& path, std::uint32_t& size) {
    size = 0;
    return std::unique_ptr<unsigned char, FileDeleter>(Loader::LoadFile(path, &size));
}

} // namespace

SoundBuffer::SoundBuffer(const std::string& path) {
    Load(path);
    m_OwnsData = 1;
    AddRef();
}

SoundBuffer::~SoundBuffer() {}

void SoundBuffer::Load(const std::string& path) {
    std::uint32_t size = 0;
    const auto bytes = ReadFile(path, size);
    if (!bytes) return;
    WavClip clip;
    const bool read = WavReader::Read(bytes.get(), size, path, clip);
    // Stored before the read result is checked: a file damaged after its format chunk still
    // reports its rate and format, while the samples stay empty.
    if (clip.HasFormat()) {
        m_SampleRate = clip.rate;
        m_Format = clip.FormatCode();
    }
    if (!read) return;
    if (SampleConverter::IsDeviceFormat(clip)) {
        // Already in device form, so the vector is taken over and no sample is copied.
        m_Samples.swap(clip.samples);
    } else {
        SampleConverter::ToDevice(clip, path, m_Samples);
    }
}

void SoundBuffer::AddRef() {
    ++m_RefCount;
}

void SoundBuffer::AddClip(std::uint32_t audioId) {
    SoundPlayer* player = SoundPlayer::m_pSoundPlayer;
    // Ids of clips that have ended are of no further interest.
    if (player)
        m_ClipIds.erase(std::remove_if(m_ClipIds.begin(), m_ClipIds.end(),
                                       [player](std::uint32_t id) { return !player->IsPlaying(id); }),
                        m_ClipIds.end());
    m_ClipIds.push_back(audioId);
}

void SoundBuffer::Release() {
    --m_RefCount;
    if (m_RefCount != 0) return;
    if (SoundPlayer* player = SoundPlayer::m_pSoundPlayer) {
        for (std::uint32_t id : m_ClipIds)
            if (player->IsPlaying(id)) player->Stop(id);
    }
    m_ClipIds.clear();
    // clear() would keep the capacity; swapping with an empty temporary gives the memory back.
    std::vector<unsigned char>().swap(m_Samples);
}

void SoundBuffer::ReleaseWavBuffer(void* data) {
    delete[] static_cast<unsigned char*>(data);
}

void SoundBuffer::LoadWavBuffer(const std::string& path, void** data, std::uint32_t* byteCount,
                                std::uint32_t* sampleRate, std::uint8_t* format) {
    std::uint32_t size = 0;
    const auto bytes = ReadFile(path, size);
    if (!bytes) return;
    WavClip clip;
    const bool read = WavReader::Read(bytes.get(), size, path, clip);
    if (clip.HasFormat()) {
        *sampleRate = clip.rate;
        *format = clip.FormatCode();
    }
    if (!read) return;
    // Stays null for a file without samples, so the caller gets null and a byte count of 0.
    unsigned char* out = nullptr;
    if (!clip.samples.empty()) {
        // The array this interface hands out is freed by ReleaseWavBuffer.
        out = new (std::nothrow) unsigned char[clip.samples.size()];
        if (!out) return;
        std::memcpy(out, clip.samples.data(), clip.samples.size());
    }
    *data = out;
    *byteCount = static_cast<std::uint32_t>(clip.samples.size());
}

} // namespace mw
