#include "engine/sound/WavReader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/core/AutomationPrintf.h"
#include "engine/files/ByteReader.h"
#include "engine/sound/ImaAdpcm.h"

namespace mw {

namespace {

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

const std::uint32_t kUnknownSize = 0xFFFFFFFFu;
// WAVE_FORMAT_EXTENSIBLE, and the tail its sub-format GUIDs share after the tag.
const std::uint16_t kTagExtensible = 0xFFFE;
const unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                     0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Far beyond any clip a title keeps in memory; refused rather than risk the allocation.
const std::uint64_t kMaxDecodedBytes = 256u << 20;

} // namespace

std::uint8_t WavClip::FormatCode() const {
    const bool sixteen = bitsPerSample == 16 || tag == kTagImaAdpcm;
    return static_cast<std::uint8_t>((sixteen ? 2 : 0) + (channels == 2 ? 1 : 0));
}

unsigned WavClip::SampleChannels() const {
    if (tag == kTagImaAdpcm) return channels == 1 ? 1 : 2;
    return channels;
}

unsigned WavClip::SampleBits() const {
    return tag == kTagImaAdpcm ? 16 : bitsPerSample;
}

// One pass over one file: each phase reports its fault through Refuse.
class WavReader::Walk {
public:
    Walk(const unsigned char* bytes, std::size_t size, const std::string& name, WavClip& clip)
        : m_reader(bytes, size), m_name(name), m_clip(clip) {}

    bool Run() {
        if (!ReadHeader()) return false;
        while (m_budget > 0 && m_reader.Remaining() > 0) {
            std::uint32_t id = 0;
            std::uint32_t size = 0;
            if (!ReadChunkHeader(id, size)) return false;
            if (id == FourCC('f', 'm', 't', ' ')) {
                if (!ReadFormat(size)) return false;
            } else if (id == FourCC('d', 'a', 't', 'a')) {
                return ReadData(size);
            } else {
                m_reader.Skip(size);
            }
            m_budget -= size;
            // RIFF pads a chunk of odd size with a zero byte. Files written without it are
            // still read: a chunk id never starts with a zero byte.
            if (size % 2 != 0 && m_reader.CanRead(1) && m_reader.Data()[m_reader.Offset()] == 0) {
                m_reader.Skip(1);
                m_budget -= 1;
            }
        }
        return Refuse("no data chunk");
    }

private:
    bool Refuse(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        RefuseAssetV("SoundBuffer::LoadWavBuffer", m_name.c_str(), format, args);
        va_end(args);
        return false;
    }

    bool ReadHeader() {
        if (m_reader.U32() != FourCC('R', 'I', 'F', 'F')) return Refuse("not a RIFF file");
        // The RIFF size, taken as signed, is what the chunk walk may use up; chunk
        // headers do not count against it.
        const std::uint32_t riffSize = m_reader.U32();
        // A writer that streams to a pipe cannot go back to fill in the sizes and leaves
        // them all ones, or 0 (which no whole file can have): the chunks then run to the
        // end of the file.
        m_budget = riffSize == kUnknownSize || riffSize == 0 ? INT64_MAX : static_cast<std::int32_t>(riffSize);
        if (m_reader.U32() != FourCC('W', 'A', 'V', 'E')) return Refuse("not a WAVE file");
        return true;
    }

    bool ReadChunkHeader(std::uint32_t& id, std::uint32_t& size) {
        if (!m_reader.CanRead(8)) return Refuse("file ends inside a chunk header");
        id = m_reader.U32();
        size = m_reader.U32();
        if (id == FourCC('d', 'a', 't', 'a') && (size == kUnknownSize || (size == 0 && LengthLeftAtZero()))) {
            m_dataToEnd = true;
            size = static_cast<std::uint32_t>(std::min<std::size_t>(m_reader.Remaining(), kUnknownSize - 1));
        }
        if (size > m_reader.Remaining())
            return Refuse("chunk '%s' of %u bytes runs past the end of the file", IdText(id).c_str(), size);
        return true;
    }

    // An empty data chunk with bytes after it that are not a further chunk: the samples
    // of a writer that put 0 for the length it did not know yet.
    bool LengthLeftAtZero() const {
        if (m_reader.Remaining() == 0) return false;
        if (!m_reader.CanRead(8)) return true;
        const unsigned char* next = m_reader.Data() + m_reader.Offset();
        for (int i = 0; i < 4; ++i)
            if (next[i] < 0x20 || next[i] > 0x7E) return true;
        const std::uint32_t size = static_cast<std::uint32_t>(next[4]) | (static_cast<std::uint32_t>(next[5]) << 8) |
                                   (static_cast<std::uint32_t>(next[6]) << 16) |
                                   (static_cast<std::uint32_t>(next[7]) << 24);
        return size > m_reader.Remaining() - 8;
    }

    bool ReadFormat(std::uint32_t size) {
        if (size < 16) return Refuse("format chunk of %u bytes is too short", size);
        std::uint16_t tag = m_reader.U16();
        const std::uint16_t channels = m_reader.U16();
        const std::uint32_t rate = m_reader.U32();
        m_reader.U32(); // byte rate
        const std::uint16_t blockAlign = m_reader.U16();
        const std::uint16_t bits = m_reader.U16();
        std::uint32_t rest = size - 16;
        if (tag == kTagExtensible) {
            // 2 bytes extension size, 2 valid bits, 4 channel mask, then the 16-byte
            // sub-format GUID whose first two bytes are the tag it stands for.
            if (size < 40) return Refuse("extensible format chunk of %u bytes is too short", size);
            m_reader.Skip(8);
            const std::uint16_t subTag = m_reader.U16();
            const unsigned char* tail = m_reader.View(sizeof kGuidTail);
            rest -= 24;
            if (std::memcmp(tail, kGuidTail, sizeof kGuidTail) != 0)
                return Refuse("extensible format of unknown sub-format");
            tag = subTag;
        }
        m_reader.Skip(rest);
        if (tag != WavClip::kTagPcm && tag != WavClip::kTagImaAdpcm)
            return Refuse("unsupported format tag %u", tag);
        m_clip.tag = tag;
        m_clip.channels = channels;
        m_clip.rate = rate;
        m_clip.blockAlign = blockAlign;
        m_clip.bitsPerSample = bits;
        return true;
    }

    bool ReadData(std::uint32_t size) {
        if (!m_clip.HasFormat()) return Refuse("data chunk before the format chunk");
        const unsigned char* in = m_reader.View(size);
        if (size == 0) {
            // Read, and kept as the file has it; there is simply nothing to play.
            Refuse("empty data chunk, nothing to play");
            m_clip.samples.clear();
            return true;
        }
        if (m_clip.tag == WavClip::kTagPcm) {
            // Read to the end of the file, a final partial frame is left out.
            if (m_dataToEnd && m_clip.blockAlign > 0) size -= size % m_clip.blockAlign;
            m_clip.samples.assign(in, in + size);
            return true;
        }
        return DecodeAdpcm(in, size);
    }

    // Measures the decoded size first, then decodes whole blocks only.
    bool DecodeAdpcm(const unsigned char* in, std::uint32_t size) {
        const std::uint64_t decoded = imaadpcm::DecodedSize(size, m_clip.blockAlign, m_clip.channels);
        if (decoded == 0) return Refuse("ADPCM block align %u leaves no whole block", m_clip.blockAlign);
        if (decoded > kMaxDecodedBytes) return Refuse("ADPCM data too large to decode");
        m_clip.samples.assign(static_cast<std::size_t>(decoded), 0);
        imaadpcm::Decode(in, size, m_clip.blockAlign, m_clip.channels, m_clip.samples.data());
        return true;
    }

    ByteReader m_reader;
    const std::string& m_name;
    WavClip& m_clip;
    std::int64_t m_budget = 0;
    bool m_dataToEnd = false;
};

bool WavReader::Read(const unsigned char* bytes, std::size_t size, const std::string& name, WavClip& clip) {
    clip = WavClip();
    return Walk(bytes, size, name, clip).Run();
}

} // namespace mw
