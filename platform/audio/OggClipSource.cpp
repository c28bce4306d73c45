#include "platform/audio/OggClipSource.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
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

std::size_t ReadFromFile(void* out, std::size_t size, std::size_t count, void* file) {
    return std::fread(out, size, count, static_cast<std::FILE*>(file));
}

int CloseFile(void* file) { return std::fclose(static_cast<std::FILE*>(file)); }

// What the first-sample scan holds, freed however it ends.
struct Scan {
    std::FILE* file = nullptr;
    ogg_sync_state sync;
    ogg_stream_state stream;
    bool streamOpen = false;
    vorbis_info info;
    vorbis_comment comment;

    Scan() {
        ogg_sync_init(&sync);
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Scan() {
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        if (streamOpen) ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
        if (file) std::fclose(file);
    }
};

} // namespace

struct OggClipSource::Decoder {
    OggVorbis_File file;
};

OggClipSource::OggClipSource() : m_decoder(new Decoder()) {}

std::unique_ptr<OggClipSource> OggClipSource::Refuse(const std::string& path, const char* fault) {
    platform::Report("CAudioKiv::StartAudio: cannot play %s: %s", path.c_str(), fault);
    return nullptr;
}

std::unique_ptr<OggClipSource> OggClipSource::Open(const std::string& path, Start start) {
    std::unique_ptr<OggClipSource> source(new OggClipSource());
    source->m_path = path;
    const int opened = ov_fopen(path.c_str(), &source->m_decoder->file);
    if (opened != 0) {
        // ov_fopen leaves nothing to clear on failure.
        source->m_decoder.reset();
        return Refuse(path, Fault(opened));
    }
    // The seekable open of a chain can leave the reading past a first link whose audio
    // sits on one page; the chain is read from its start.
    const long links = ov_streams(&source->m_decoder->file);
    if (links > 1) ov_pcm_seek(&source->m_decoder->file, 0);
    for (long link = 1; link < links; ++link) {
        const vorbis_info* first = ov_info(&source->m_decoder->file, 0);
        const vorbis_info* info = ov_info(&source->m_decoder->file, static_cast<int>(link));
        if (first && info && info->rate != first->rate) source->m_rateMayChange = true;
    }
    if (!source->UseSection(-1)) return Refuse(path, "has no usable stream description");
    // A file of headers alone, or of packets that do not decode, would start and end at
    // once without a sound. The seekable reading finds nothing in some multiplexed files
    // that read well front to back: those are opened again that way (a new decoder, so
    // no second read follows a failed one).
    if (!source->Refill() &&
        (!source->OpenStreamOnly() || !source->UseSection(-1) || !source->Refill()))
        return Refuse(path, "holds no audio that decodes");
    if (start == kByGranule) source->m_leadIn = source->m_leadInLeft = FirstSamplePosition(path);
    return source;
}

bool OggClipSource::OpenStreamOnly() {
    if (m_decoder) ov_clear(&m_decoder->file);
    m_decoder.reset(new Decoder());
    m_section = -1;
    m_bufferSamples = 0;
    m_bufferPosition = 0;
    m_streamOnly = true;
    m_rateMayChange = true;
    std::FILE* file = std::fopen(m_path.c_str(), "rb");
    const ov_callbacks callbacks = {ReadFromFile, nullptr, CloseFile, nullptr};
    if (file && ov_open_callbacks(file, &m_decoder->file, nullptr, 0, callbacks) == 0) return true;
    // A failed open leaves the file to its caller.
    if (file) std::fclose(file);
    m_decoder.reset();
    return false;
}

std::uint64_t OggClipSource::FirstSamplePosition(const std::string& path) {
    Scan scan;
    scan.file = std::fopen(path.c_str(), "rb");
    if (!scan.file) return 0;
    std::size_t scanned = 0;
    bool found = false;
    int serial = 0;
    int headers = 0;
    long previousBlock = 0;
    std::uint64_t samples = 0;
    for (;;) {
        ogg_page page;
        const int paged = ogg_sync_pageout(&scan.sync, &page);
        if (paged < 0) continue;
        if (paged == 0) {
            if (scanned >= kLeadInScanBytes) return 0;
            char* buffer = ogg_sync_buffer(&scan.sync, 4096);
            const std::size_t got = buffer ? std::fread(buffer, 1, 4096, scan.file) : 0;
            if (got == 0) return 0;
            ogg_sync_wrote(&scan.sync, static_cast<long>(got));
            scanned += got;
            continue;
        }
        if (!found) {
            // The streams' first pages open the file; the first Vorbis one is the sound.
            if (!ogg_page_bos(&page)) return 0;
            ogg_stream_init(&scan.stream, ogg_page_serialno(&page));
            scan.streamOpen = true;
            ogg_packet packet;
            if (ogg_stream_pagein(&scan.stream, &page) == 0 && ogg_stream_packetout(&scan.stream, &packet) == 1 &&
                vorbis_synthesis_idheader(&packet) == 1 &&
                vorbis_synthesis_headerin(&scan.info, &scan.comment, &packet) == 0) {
                found = true;
                serial = ogg_page_serialno(&page);
                headers = 1;
            } else {
                ogg_stream_clear(&scan.stream);
                scan.streamOpen = false;
            }
            continue;
        }
        if (ogg_page_serialno(&page) != serial || ogg_stream_pagein(&scan.stream, &page) != 0) continue;
        ogg_packet packet;
        int result;
        while ((result = ogg_stream_packetout(&scan.stream, &packet)) != 0) {
            if (result < 0) continue;
            if (headers < 3) {
                if (vorbis_synthesis_headerin(&scan.info, &scan.comment, &packet) != 0) return 0;
                ++headers;
                continue;
            }
            // Each audio packet after the first completes (previous + this block) / 4
            // samples; the granule position is the sample position where they end.
            const long block = vorbis_packet_blocksize(&scan.info, &packet);
            if (block <= 0) continue;
            if (previousBlock > 0) samples += static_cast<std::uint64_t>(previousBlock + block) / 4;
            previousBlock = block;
            if (packet.granulepos < 0) continue;
            const std::uint64_t end = static_cast<std::uint64_t>(packet.granulepos);
            // Less than the samples so far: trimmed at the end (or the start), not late.
            if (end <= samples) return 0;
            const std::uint64_t first = end - samples;
            if (first > static_cast<std::uint64_t>(scan.info.rate) * kMaxLeadInSeconds) {
                platform::Report("CAudioKiv::StartAudio: %s: the sound claims to start after %llu samples; played at once",
                                 path.c_str(), static_cast<unsigned long long>(first));
                return 0;
            }
            return first;
        }
    }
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
    if (!m_decoder) return false;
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
    if (m_leadInLeft > 0) {
        --m_leadInLeft;
        left = right = 0;
        return true;
    }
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
    if (m_streamOnly) {
        if (!OpenStreamOnly() || !UseSection(-1)) return false;
    } else if (!m_decoder || ov_pcm_seek(&m_decoder->file, 0) != 0) {
        return false;
    }
    m_bufferSamples = 0;
    m_bufferPosition = 0;
    m_ended = false;
    m_leadInLeft = m_leadIn;
    return true;
}

} // namespace audio
} // namespace platform
