#include "platform/video/SoundGapFinder.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstdio>
#include <cstring>

#include "platform/debug/Report.h"

namespace platform {
namespace video {

namespace {

const std::size_t kChunkBytes = 16384;

} // namespace

struct SoundGapFinder::State {
    std::string name;
    std::FILE* file = nullptr;
    const unsigned char* memory = nullptr;
    std::size_t memorySize = 0;
    std::size_t memoryPosition = 0;
    bool inputEnded = false;

    ogg_sync_state sync;
    ogg_stream_state stream;
    bool streamOpen = false;
    int serial = 0;
    bool streamEndSeen = false;
    vorbis_info info;
    vorbis_comment comment;
    long longestBlock = 0;

    State() {
        ogg_sync_init(&sync);
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~State() {
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        if (streamOpen) ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
        if (file) std::fclose(file);
    }

    // Hands the next stretch of the input to the sync layer; the bytes read are added to
    // read. False at the end of the input.
    bool ReadChunk(std::size_t& read) {
        if (inputEnded) return false;
        char* buffer = ogg_sync_buffer(&sync, static_cast<long>(kChunkBytes));
        std::size_t got = 0;
        if (!buffer) {
            got = 0;
        } else if (file) {
            got = std::fread(buffer, 1, kChunkBytes, file);
        } else if (memory) {
            got = memorySize - memoryPosition < kChunkBytes ? memorySize - memoryPosition : kChunkBytes;
            std::memcpy(buffer, memory + memoryPosition, got);
            memoryPosition += got;
        }
        if (got == 0) {
            inputEnded = true;
            return false;
        }
        ogg_sync_wrote(&sync, static_cast<long>(got));
        read += got;
        return true;
    }

    // The next whole page with a good checksum (damaged bytes are passed over): 1; 0 when
    // more than budget bytes were read first; -1 at the end of the input.
    int NextPage(ogg_page& page, std::size_t& read, std::size_t budget) {
        for (;;) {
            const int result = ogg_sync_pageout(&sync, &page);
            if (result == 1) return 1;
            if (result < 0) continue;
            if (read > budget) return 0;
            if (!ReadChunk(read)) return -1;
        }
    }

    // The bytes gathered towards a packet not yet complete.
    std::size_t Pending() const { return static_cast<std::size_t>(stream.body_fill - stream.body_returned); }
};

SoundGapFinder::SoundGapFinder(std::unique_ptr<State> state, std::uint64_t leadIn)
    : m_state(std::move(state)), m_leadIn(leadIn), m_offset(static_cast<std::int64_t>(leadIn)) {}

SoundGapFinder::~SoundGapFinder() {}

const std::string& SoundGapFinder::Name() const { return m_state->name; }

std::unique_ptr<SoundGapFinder> SoundGapFinder::OpenFile(const std::string& path, std::uint64_t leadIn) {
    std::unique_ptr<State> state(new State());
    state->name = path;
    state->file = std::fopen(path.c_str(), "rb");
    if (!state->file) return nullptr;
    std::unique_ptr<SoundGapFinder> finder(new SoundGapFinder(std::move(state), leadIn));
    if (!finder->ReadHeaders()) return nullptr;
    return finder;
}

std::unique_ptr<SoundGapFinder> SoundGapFinder::OpenMemory(const void* data, std::size_t size,
                                                           const std::string& name, std::uint64_t leadIn) {
    std::unique_ptr<State> state(new State());
    state->name = name;
    state->memory = static_cast<const unsigned char*>(data);
    state->memorySize = data ? size : 0;
    std::unique_ptr<SoundGapFinder> finder(new SoundGapFinder(std::move(state), leadIn));
    if (!finder->ReadHeaders()) return nullptr;
    return finder;
}

bool SoundGapFinder::ReadHeaders() {
    State& s = *m_state;
    // Headers are read whatever their size, up to the packet bound.
    const std::size_t unbounded = static_cast<std::size_t>(-1);
    std::size_t read = 0;
    ogg_page page;
    // The streams' first pages open the file; the first Vorbis one is the sound track, as
    // for the reader that plays it.
    for (;;) {
        if (s.NextPage(page, read, unbounded) != 1 || !ogg_page_bos(&page)) return false;
        ogg_stream_state candidate;
        ogg_stream_init(&candidate, ogg_page_serialno(&page));
        ogg_packet packet;
        if (ogg_stream_pagein(&candidate, &page) == 0 && ogg_stream_packetout(&candidate, &packet) == 1 &&
            vorbis_synthesis_idheader(&packet) == 1 && vorbis_synthesis_headerin(&s.info, &s.comment, &packet) == 0) {
            s.stream = candidate;
            s.streamOpen = true;
            s.serial = ogg_page_serialno(&page);
            break;
        }
        ogg_stream_clear(&candidate);
    }
    // The comment and setup headers follow on later pages of the stream.
    int headers = 1;
    while (headers < 3) {
        ogg_packet packet;
        const int result = ogg_stream_packetout(&s.stream, &packet);
        if (result < 0) return false;
        if (result == 1) {
            if (vorbis_synthesis_headerin(&s.info, &s.comment, &packet) != 0) return false;
            ++headers;
            continue;
        }
        if (s.Pending() > kMaxPacketBytes || s.streamEndSeen) return false;
        if (s.NextPage(page, read, unbounded) != 1) return false;
        if (ogg_page_serialno(&page) != s.serial) continue;
        if (ogg_stream_pagein(&s.stream, &page) == 0 && ogg_page_eos(&page)) s.streamEndSeen = true;
    }
    if (s.info.rate <= 0 || s.info.channels <= 0) return false;
    m_rate = static_cast<std::uint32_t>(s.info.rate);
    s.longestBlock = vorbis_info_blocksize(&s.info, 1);
    return true;
}

std::uint64_t SoundGapFinder::KnownUntil() const {
    const std::int64_t at = static_cast<std::int64_t>(m_decoded) + m_offset;
    return at > 0 ? static_cast<std::uint64_t>(at) : 0;
}

void SoundGapFinder::Damaged(const char* what) {
    if (m_damageReported) return;
    m_damageReported = true;
    const std::uint64_t known = KnownUntil();
    const std::uint64_t ms = known / m_rate * 1000u + known % m_rate * 1000u / m_rate;
    platform::Report("SoundGapFinder: %s: %s after %llu ms of sound; played on as it is", m_state->name.c_str(), what,
                     static_cast<unsigned long long>(ms));
}

bool SoundGapFinder::Count(const unsigned char* bytes, long size, std::int64_t granulepos, bool endOfStream) {
    State& s = *m_state;
    ogg_packet packet;
    std::memset(&packet, 0, sizeof packet);
    packet.packet = const_cast<unsigned char*>(bytes);
    packet.bytes = size;
    // A packet that is not audio is passed over by the decoder, its position with it.
    const long block = vorbis_packet_blocksize(&s.info, &packet);
    if (block <= 0) return !endOfStream;
    if (m_previousBlock > 0) m_decoded += static_cast<std::uint64_t>(m_previousBlock + block) / 4;
    m_previousBlock = block;
    if (granulepos < 0) return !endOfStream;

    const std::uint64_t decoded = m_decoded;
    if (!m_placed) {
        // The first position places the first sample (the lead-in); one short of the
        // count trims the start, except on the last page, where the end is cut instead.
        const std::uint64_t position = static_cast<std::uint64_t>(granulepos);
        const std::uint64_t trim = !endOfStream && decoded > position ? decoded - position : 0;
        m_offset = static_cast<std::int64_t>(m_leadIn) - static_cast<std::int64_t>(trim);
        m_placed = true;
    } else {
        // What the positions moved on by, against what the decoder handed out meanwhile.
        const std::uint64_t handedOut = decoded - m_decodedAtGranule;
        const std::uint64_t moved =
            granulepos >= m_lastGranule ? static_cast<std::uint64_t>(granulepos - m_lastGranule) : 0;
        if (granulepos < m_lastGranule || moved + static_cast<std::uint64_t>(s.longestBlock) < handedOut) {
            // Less than a block behind is the last page cutting the end short.
            Damaged("sound times out of order");
        } else if (moved > handedOut) {
            const std::uint64_t drift = moved - handedOut;
            if (drift > static_cast<std::uint64_t>(m_rate) * kMaxGapSeconds) {
                Damaged("a jump in the sound's times");
            } else {
                const std::int64_t at =
                    static_cast<std::int64_t>(m_holeSeen ? m_decodedAtHole : m_decodedAtGranule) + m_offset;
                SoundGap gap;
                gap.at = at > 0 ? static_cast<std::uint64_t>(at) : 0;
                gap.length = drift;
                m_gaps.push_back(gap);
                m_offset += static_cast<std::int64_t>(drift);
            }
        }
    }
    m_lastGranule = granulepos;
    m_decodedAtGranule = decoded;
    m_holeSeen = false;
    return !endOfStream;
}

void SoundGapFinder::ReadUntil(std::uint64_t until, std::size_t maxBytes) {
    State& s = *m_state;
    std::size_t read = 0;
    while (!m_finished && KnownUntil() < until) {
        ogg_packet packet;
        const int result = ogg_stream_packetout(&s.stream, &packet);
        if (result < 0) {
            // Packets went missing here; where the next position says how many samples.
            if (m_placed && !m_holeSeen) {
                m_holeSeen = true;
                m_decodedAtHole = m_decoded;
            }
            continue;
        }
        if (result == 1) {
            if (!Count(packet.packet, packet.bytes, packet.granulepos, packet.e_o_s != 0)) m_finished = true;
            continue;
        }
        if (s.Pending() > kMaxPacketBytes) {
            Damaged("a sound packet larger than 1 MB");
            m_finished = true;
            break;
        }
        if (s.streamEndSeen) {
            m_finished = true;
            break;
        }
        ogg_page page;
        const int paged = s.NextPage(page, read, maxBytes);
        if (paged == 0) break;
        if (paged < 0) {
            m_finished = true;
            break;
        }
        if (ogg_page_serialno(&page) != s.serial) continue;
        if (ogg_stream_pagein(&s.stream, &page) == 0 && ogg_page_eos(&page)) s.streamEndSeen = true;
    }
}

bool SoundGapFinder::TakeGap(SoundGap& gap) {
    if (m_gaps.empty()) return false;
    gap = m_gaps.front();
    m_gaps.pop_front();
    return true;
}

} // namespace video
} // namespace platform
