#include "engine/sound/SoundBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/AutomationPrintf.h"
#include "engine/files/ByteReader.h"
#include "engine/files/Loader.h"
#include "engine/sound/ImaAdpcm.h"
#include "engine/sound/SoundPlayer.h"

namespace mw {

namespace {

const std::uint32_t kTagPcm = 1;
const std::uint32_t kTagImaAdpcm = 17;

constexpr std::uint32_t FourCC(char a, char b, char c, char d) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24);
}

// Chunk ids are printed in debug lines; anything unprintable shows as '?'.
std::string IdText(std::uint32_t id) {
    std::string s;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((id >> (8 * i)) & 0xFF);
        s.push_back(c >= 32 && c < 127 ? c : '?');
    }
    return s;
}

} // namespace

SoundBuffer::SoundBuffer(const std::string& path)
    : m_Format(eMono16), m_OwnsData(0), m_RefCount(0), m_ByteCount(0), m_SampleRate(16000), m_pData(nullptr) {
    LoadWavBuffer(path, &m_pData, &m_ByteCount, &m_SampleRate, &m_Format);
    m_OwnsData = 1;
    AddRef();
}

SoundBuffer::~SoundBuffer() {}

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
    if (m_OwnsData) ReleaseWavBuffer(m_pData);
    m_ByteCount = 0;
    m_pData = nullptr;
}

void SoundBuffer::ReleaseWavBuffer(void* data) {
    delete[] static_cast<unsigned char*>(data);
}

void SoundBuffer::LoadWavBuffer(const std::string& path, void** data, std::uint32_t* byteCount,
                                std::uint32_t* sampleRate, std::uint8_t* format) {
    std::uint32_t size = 0;
    unsigned char* bytes = Loader::LoadFile(path, &size);
    if (!bytes) return;
    ParseWavBuffer(bytes, size, path, data, byteCount, sampleRate, format);
    Loader::UnloadFile(bytes);
}

bool SoundBuffer::ParseWavBuffer(const unsigned char* bytes, std::size_t size, const std::string& name, void** data,
                                 std::uint32_t* byteCount, std::uint32_t* sampleRate, std::uint8_t* format) {
    const char* file = name.c_str();
    ByteReader reader(bytes, size);
    if (reader.U32() != FourCC('R', 'I', 'F', 'F')) {
        AutomationPrintf("SoundBuffer::LoadWavBuffer: not a RIFF file [%s]", file);
        return false;
    }
    const std::uint32_t riffSize = reader.U32();
    if (reader.U32() != FourCC('W', 'A', 'V', 'E')) {
        AutomationPrintf("SoundBuffer::LoadWavBuffer: not a WAVE file [%s]", file);
        return false;
    }

    std::uint32_t tag = 0;
    std::uint32_t channels = 0;
    std::uint32_t blockAlign = 0;
    std::uint32_t bitsPerSample = 0;
    // The RIFF size, taken as signed, is what the chunk walk may use up; chunk headers
    // do not count against it.
    std::int64_t budget = static_cast<std::int32_t>(riffSize);
    while (budget > 0) {
        if (reader.Remaining() == 0) break;
        if (!reader.CanRead(8)) {
            AutomationPrintf("SoundBuffer::LoadWavBuffer: file ends inside a chunk header [%s]", file);
            return false;
        }
        const std::uint32_t id = reader.U32();
        const std::uint32_t chunkSize = reader.U32();
        if (chunkSize > reader.Remaining()) {
            AutomationPrintf("SoundBuffer::LoadWavBuffer: chunk '%s' of %u bytes runs past the end of the file [%s]",
                             IdText(id).c_str(), chunkSize, file);
            return false;
        }
        if (id == FourCC('f', 'm', 't', ' ')) {
            if (chunkSize < 16) {
                AutomationPrintf("SoundBuffer::LoadWavBuffer: format chunk of %u bytes is too short [%s]", chunkSize,
                                 file);
                return false;
            }
            tag = reader.U16();
            channels = reader.U16();
            const std::uint32_t rate = reader.U32();
            reader.U32(); // byte rate
            blockAlign = reader.U16();
            bitsPerSample = reader.U16();
            reader.Skip(chunkSize - 16);
            if (tag != kTagPcm && tag != kTagImaAdpcm) {
                AutomationPrintf("SoundBuffer::LoadWavBuffer: unsupported format tag %u [%s]", tag, file);
                return false;
            }
            *sampleRate = rate;
            const bool sixteen = bitsPerSample == 16 || tag == kTagImaAdpcm;
            *format = static_cast<std::uint8_t>((sixteen ? eMono16 : eMono8) + (channels == 2 ? 1 : 0));
        } else if (id == FourCC('d', 'a', 't', 'a')) {
            if (bitsPerSample == 0) {
                AutomationPrintf("SoundBuffer::LoadWavBuffer: data chunk before the format chunk [%s]", file);
                return false;
            }
            const unsigned char* in = reader.View(chunkSize);
            if (tag == kTagPcm) {
                unsigned char* out = nullptr;
                if (chunkSize > 0) {
                    out = new (std::nothrow) unsigned char[chunkSize];
                    if (!out) {
                        AutomationPrintf("SoundBuffer::LoadWavBuffer: no memory for %u bytes [%s]", chunkSize, file);
                        return false;
                    }
                    std::memcpy(out, in, chunkSize);
                }
                *data = out;
                *byteCount = chunkSize;
                return true;
            }
            const std::uint64_t decoded = imaadpcm::DecodedSize(chunkSize, blockAlign, channels);
            if (decoded == 0) {
                AutomationPrintf("SoundBuffer::LoadWavBuffer: ADPCM block align %u leaves no whole block [%s]",
                                 blockAlign, file);
                return false;
            }
            if (decoded > 0xFFFFFFFFu) {
                AutomationPrintf("SoundBuffer::LoadWavBuffer: ADPCM data too large to decode [%s]", file);
                return false;
            }
            unsigned char* out = new (std::nothrow) unsigned char[static_cast<std::size_t>(decoded)]();
            if (!out) {
                AutomationPrintf("SoundBuffer::LoadWavBuffer: no memory for %llu bytes [%s]",
                                 static_cast<unsigned long long>(decoded), file);
                return false;
            }
            imaadpcm::Decode(in, chunkSize, blockAlign, channels, out);
            *data = out;
            *byteCount = static_cast<std::uint32_t>(decoded);
            return true;
        } else {
            reader.Skip(chunkSize);
        }
        budget -= chunkSize;
    }
    AutomationPrintf("SoundBuffer::LoadWavBuffer: no data chunk [%s]", file);
    return false;
}

} // namespace mw
