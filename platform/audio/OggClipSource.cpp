#include "platform/audio/OggClipSource.h"

#include <vorbis/vorbisfile.h>

#include <cstring>

#include "platform/debug/Report.h"

namespace platform {
namespace audio {

namespace {

// Down-mix weights (1/256) per channel, by the Vorbis channel order for 3 to 8 channels:
// front sides and surrounds to their side at full weight, the centre and a rear centre
// to both at -3 dB, the low-frequency channel left out. Each side is then scaled so a
// channel at full scale stays inside 16 bits.
struct Layout {
    const char* order; // L left, R right, C centre (both), X left out
};
const Layout kLayouts[9] = {
    {""},         {"C"},       {"LR"},      {"LCR"},     {"LRLR"},
    {"LCRLR"},    {"LCRLRX"},  {"LCRLRCX"}, {"LCRLRLRX"},
};

const char* Fault(int code) {
    switch (code) {
    case OV_EREAD: return "cannot be read";
    case OV_ENOTVORBIS: return "is not Ogg Vorbis";
    case OV_EVERSION: return "has a Vorbis version this player does not know";
    case OV_EBADHEADER: return "has a damaged Vorbis header";
    default: return "cannot be opened";
    }
}

} // namespace

struct OggClipSource::Decoder {
    OggVorbis_File file;
};

OggClipSource::OggClipSource() : m_decoder(new Decoder()) {}

std::unique_ptr<OggClipSource> OggClipSource::Refuse(const std::string& path, const char* fault) {
    platform::Report("CAudioKiv::StartAudio: cannot play %s: %s", path.c_str(), fault);
    return nullptr;
}

std::unique_ptr<OggClipSource> OggClipSource::Open(const std::string& path) {
    std::unique_ptr<OggClipSource> source(new OggClipSource());
    const int opened = ov_fopen(path.c_str(), &source->m_decoder->file);
    if (opened != 0) {
        // ov_fopen leaves nothing to clear on failure.
        source->m_decoder.reset();
        return Refuse(path, Fault(opened));
    }
    if (!source->UseSection(-1)) return Refuse(path, "has no usable stream description");
    // A file of headers alone, or of packets that do not decode, would start and end at
    // once without a sound.
    if (!source->Refill()) return Refuse(path, "holds no audio that decodes");
    return source;
}

OggClipSource::~OggClipSource() {
    if (m_decoder) ov_clear(&m_decoder->file);
}

bool OggClipSource::UseSection(int section) {
    const vorbis_info* info = ov_info(&m_decoder->file, section);
    if (info == nullptr || info->channels < 1 || info->rate <= 0) return false;
    m_channels = static_cast<unsigned>(info->channels);
    m_rate = static_cast<std::uint32_t>(info->rate);
    m_section = section;
    // Beyond 8 channels the order is the application's: the first two are left and right.
    const char* order = m_channels < 9 ? kLayouts[m_channels].order : "LR";
    int leftSum = 0;
    int rightSum = 0;
    const std::size_t listed = std::strlen(order);
    for (unsigned c = 0; c < 8; ++c) {
        const char kind = c < listed ? order[c] : 'X';
        m_leftWeight[c] = kind == 'L' ? 256 : kind == 'C' ? 181 : 0;
        m_rightWeight[c] = kind == 'R' ? 256 : kind == 'C' ? 181 : 0;
        leftSum += m_leftWeight[c];
        rightSum += m_rightWeight[c];
    }
    // Mono and stereo play as they are; wider layouts are scaled to their louder side.
    const int sum = leftSum > rightSum ? leftSum : rightSum;
    if (m_channels > 2 && sum > 256) {
        for (unsigned c = 0; c < 8; ++c) {
            m_leftWeight[c] = m_leftWeight[c] * 256 / sum;
            m_rightWeight[c] = m_rightWeight[c] * 256 / sum;
        }
    }
    if (m_channels == 1) m_leftWeight[0] = m_rightWeight[0] = 256;
    return true;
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
        // Chained streams may change rate and channel count between sections.
        if (section != m_section && !UseSection(section)) return false;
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
    const short* frame = m_buffer + m_bufferPosition;
    m_bufferPosition += m_channels;
    if (m_channels <= 2) {
        left = frame[0];
        right = m_channels == 2 ? frame[1] : left;
        return true;
    }
    const unsigned mixed = m_channels < 8 ? m_channels : 8;
    std::int32_t l = 0;
    std::int32_t r = 0;
    for (unsigned c = 0; c < mixed; ++c) {
        l += frame[c] * m_leftWeight[c];
        r += frame[c] * m_rightWeight[c];
    }
    left = l / 256;
    right = r / 256;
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
