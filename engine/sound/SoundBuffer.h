#ifndef MW_SOUNDBUFFER_H
#define MW_SOUNDBUFFER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mw {

// Decoded samples of one ".wav" file, shared by every memory sound of that name and
// their copies. The count starts at 1 for the creator; the holder that brings it to 0
// with Release deletes the object.
class SoundBuffer {
public:
    enum Format { eMono8 = 0, eStereo8 = 1, eMono16 = 2, eStereo16 = 3 };

    explicit SoundBuffer(const std::string& path);
    virtual ~SoundBuffer();

    void AddRef();
    // At 0 the data is freed; clips still playing it are stopped first, since the
    // device reads the samples in place.
    void Release();
    // A clip started on the data (stopped by the last Release if it still plays).
    void AddClip(std::uint32_t audioId);

    // The wave-file reader: PCM (tag 1) or IMA ADPCM (tag 17), decoded to 16-bit samples
    // for ADPCM. Outputs not reached stay as they were; the sample rate and format are
    // written once the format chunk is read. A file that cannot be read is left alone
    // silently; a damaged one gets a debug line.
    static void LoadWavBuffer(const std::string& path, void** data, std::uint32_t* byteCount,
                              std::uint32_t* sampleRate, std::uint8_t* format);
    // The same over a file's bytes; name is used in debug lines. True when the data
    // chunk was read (data may then be null with a count of 0 for an empty chunk).
    static bool ParseWavBuffer(const unsigned char* bytes, std::size_t size, const std::string& name, void** data,
                               std::uint32_t* byteCount, std::uint32_t* sampleRate, std::uint8_t* format);
    // Frees an array made by the reader; null is fine.
    static void ReleaseWavBuffer(void* data);

    std::uint8_t GetFormat() const { return m_Format; }
    bool OwnsData() const { return m_OwnsData != 0; }
    std::int32_t GetRefCount() const { return m_RefCount; }
    std::uint32_t GetByteCount() const { return m_ByteCount; }
    std::uint32_t GetSampleRate() const { return m_SampleRate; }
    const void* GetData() const { return m_pData; }

private:
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    std::uint8_t m_Format;
    std::uint8_t m_OwnsData;
    std::int32_t m_RefCount;
    std::uint32_t m_ByteCount;
    std::uint32_t m_SampleRate;
    void* m_pData;
    std::vector<std::uint32_t> m_ClipIds;
};

} // namespace mw

#endif
