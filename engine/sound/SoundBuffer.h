#ifndef MW_SOUNDBUFFER_H
#define MW_SOUNDBUFFER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mw {

// The samples of one ".wav" file, shared by every memory sound of that name and their
// copies, in the one form the device is handed memory clips in: signed 16-bit mono at
// 16000 Hz (files in any other form are converted as they load). The format and sample
// rate record what the file said. The count starts at 1 for the creator; the holder that
// brings it to 0 with Release deletes the object.
class SoundBuffer {
public:
    enum Format { eMono8 = 0, eStereo8 = 1, eMono16 = 2, eStereo16 = 3 };

    explicit SoundBuffer(const std::string& path);
    virtual ~SoundBuffer();

    void AddRef();
    // At 0 the samples are freed; clips still playing them are stopped first, since the
    // device reads the samples in place.
    void Release();
    // A clip started on the data (stopped by the last Release if it still plays).
    void AddClip(std::uint32_t audioId);

    // The wave-file reader (WavReader) over a file, with its samples as the file holds
    // them in one new array for ReleaseWavBuffer. Outputs not reached stay as they were;
    // the sample rate and format are written once the format chunk is read. A file that
    // cannot be opened is left alone silently; a damaged one gets a debug line.
    static void LoadWavBuffer(const std::string& path, void** data, std::uint32_t* byteCount,
                              std::uint32_t* sampleRate, std::uint8_t* format);
    // Frees an array made by LoadWavBuffer; null is fine.
    static void ReleaseWavBuffer(void* data);

    std::uint8_t GetFormat() const { return m_Format; }
    bool OwnsData() const { return m_OwnsData != 0; }
    std::int32_t GetRefCount() const { return m_RefCount; }
    std::uint32_t GetByteCount() const { return static_cast<std::uint32_t>(m_Samples.size()); }
    std::uint32_t GetSampleRate() const { return m_SampleRate; }
    // Null when there are no samples.
    const void* GetData() const { return m_Samples.empty() ? nullptr : m_Samples.data(); }

private:
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    void Load(const std::string& path);

    std::uint8_t m_Format = eMono16;
    std::uint8_t m_OwnsData = 0;
    std::int32_t m_RefCount = 0;
    std::uint32_t m_SampleRate = 16000;
    std::vector<unsigned char> m_Samples;
    std::vector<std::uint32_t> m_ClipIds;
};

} // namespace mw

#endif
