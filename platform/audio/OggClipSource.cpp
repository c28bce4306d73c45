#include "platform/audio/OggClipSource.h"

#include <vorbis/vorbisfile.h>

namespace platform {
namespace audio {

struct OggClipSource::Decoder {
    OggVorbis_File file;
};

OggClipSource::OggClipSource()
    : m_decoder(new Decoder()), m_rate(0), m_channels(0), m_section(-1), m_bufferSamples(0), m_bufferPosition(0),
      m_ended(false) {}

std::unique_ptr<OggClipSource> OggClipSource::Open(const std::string& path) {
    std::unique_ptr<OggClipSource> source(new OggClipSource());
    if (ov_fopen(path.c_str(), &source->m_decoder->file) != 0) {
        // ov_fopen leaves nothing to clear on failure.
        source->m_decoder.reset();
        return nullptr;
    }
    const vorbis_info* info = ov_info(&source->m_decoder->file, -1);
    if (info == nullptr || info->channels < 1 || info->rate <= 0) return nullptr;
    source->m_channels = static_cast<unsigned>(info->channels);
    source->m_rate = static_cast<std::uint32_t>(info->rate);
    return source;
}

OggClipSource::~OggClipSource() {
    if (m_decoder) ov_clear(&m_decoder->file);
}

bool OggClipSource::Refill() {
    m_bufferSamples = 0;
    m_bufferPosition = 0;
    // A few holes in a damaged stream are read past; anything worse ends the clip.
    for (int attempts = 0; attempts < 8; ++attempts) {
        int section = 0;
        const long bytes = ov_read(&m_decoder->file, reinterpret_cast<char*>(m_buffer), sizeof m_buffer,
                                   0 /* little endian */, 2, 1, &section);
        if (bytes == OV_HOLE) continue;
        if (bytes <= 0) return false;
        if (section != m_section) {
            // Chained streams may change rate and channel count between sections.
            const vorbis_info* info = ov_info(&m_decoder->file, section);
            if (info == nullptr || info->channels < 1 || info->rate <= 0) return false;
            m_channels = static_cast<unsigned>(info->channels);
            m_rate = static_cast<std::uint32_t>(info->rate);
            m_section = section;
        }
        m_bufferSamples = static_cast<std::size_t>(bytes) / 2;
        m_bufferSamples -= m_bufferSamples % m_channels;
        if (m_bufferSamples > 0) return true;
    }
    return false;
}

bool OggClipSource::Next(std::int32_t& left, std::int32_t& right) {
    if (m_ended) return false;
    if (m_bufferPosition >= m_bufferSamples && !Refill()) {
        m_ended = true;
        return false;
    }
    left = m_buffer[m_bufferPosition];
    right = m_channels >= 2 ? m_buffer[m_bufferPosition + 1] : left;
    m_bufferPosition += m_channels;
    return true;
}

bool OggClipSource::Rewind() {
    if (ov_pcm_seek(&m_decoder->file, 0) != 0) return false;
    m_bufferSamples = 0;
    m_bufferPosition = 0;
    m_ended = false;
    return true;
}

} // namespace audio
} // namespace platform
