/*
 * Turns 16-bit samples into Vorbis packets handed one by one to a callback, and remembers the
 * results in a store shared by the whole process. A call first looks for an encoding with the same
 * samples, channel count, rate and quality; a hit is played back from a copy, while a miss runs
 * libvorbisenc and records each packet as it is passed on. One mutex guards the store and is held
 * only for the lookup and the insertion, so encoding and callbacks run unlocked.
 */
#include "tools/writers/VorbisPackets.h"

#include <vorbis/vorbisenc.h>

#include <cstring>
#include <deque>
#include <mutex>

namespace testsupport {

namespace {

// The encoder gives the same packets for the same samples, and a title or a test suite
// encodes the same sounds again and again: setting up an encoder alone costs more than a
// short sound's encoding. So each encoding is kept, up to a bound, and played back.
struct KeptPacket {
    // An owned copy, because the encoder's ogg_packet only points at memory that libvorbis reuses.
    std::vector<unsigned char> bytes;
    long bos = 0, eos = 0;
    ogg_int64_t granulepos = 0, packetno = 0;
    bool header = false;
};

// The first four fields are the key a lookup compares. What size counts against the bound is the
// sample bytes, the packet bytes and one KeptPacket struct per packet.
struct KeptEncoding {
    std::vector<std::int16_t> samples;
    unsigned channels = 0;
    std::uint32_t rate = 0;
    float quality = 0;
    std::vector<KeptPacket> packets;
    std::size_t size = 0;
};

class KeptEncodings {
public:
    // The bound on what is kept (samples and packets); the oldest goes first.
    static const std::size_t kMaxBytes = 64u << 20;

    // True, with a copy of its packets, when these samples were encoded so.
    bool Find(const std::vector<std::int16_t>& samples, unsigned channels, std::uint32_t rate, float quality,
              std::vector<KeptPacket>& packets) const {
        // The cheap fields are compared first, so the samples are only read when their number
        // already agrees. Empty input skips memcmp, since data() may then be null.
        for (const KeptEncoding& kept : m_Kept)
            if (kept.channels == channels && kept.rate == rate && kept.quality == quality &&
                kept.samples.size() == samples.size() &&
                (samples.empty() ||
                 std::memcmp(kept.samples.data(), samples.data(), samples.size() * sizeof samples[0]) == 0)) {
                packets = kept.packets;
                return true;
            }
        return false;
    }

    void Add(KeptEncoding encoding) {
        // An encoding larger than the whole bound is not kept, and testing that first spares the
        // others from eviction. Otherwise the oldest leave until the new one fits: with 60 MiB
        // held and 10 MiB to add, until at most 54 MiB remain.
        if (encoding.size > kMaxBytes) return;
        while (!m_Kept.empty() && m_Bytes + encoding.size > kMaxBytes) {
            m_Bytes -= m_Kept.front().size;
            m_Kept.pop_front();
        }
        m_Bytes += encoding.size;
        m_Kept.push_back(std::move(encoding));
    }

private:
    std::deque<KeptEncoding> m_Kept;
    std::size_t m_Bytes = 0;
};

std::mutex gKeptLock;
KeptEncodings gKept;

// The packets handed out point into the vector, so their bytes last only as long as it does.
void Replay(std::vector<KeptPacket>& packets, const std::function<void(ogg_packet& packet, bool header)>& take) {
    for (KeptPacket& stored : packets) {
        ogg_packet packet{};
        packet.packet = stored.bytes.data();
        packet.bytes = static_cast<long>(stored.bytes.size());
        packet.b_o_s = stored.bos;
        packet.e_o_s = stored.eos;
        packet.granulepos = stored.granulepos;
        packet.packetno = stored.packetno;
        take(packet, stored.header);
    }
}

// One encoding with libvorbisenc; channels is not 0.
bool Encode(const std::vector<std::int16_t>& samples, unsigned channels, std::uint32_t rate,
            const std::function<void(ogg_packet& packet, bool header)>& take, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, static_cast<long>(channels), static_cast<long>(rate), quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    take(header, true);
    take(headerComment, true);
    take(headerCode, true);

    auto drain = [&]() {
        // With a null packet, vorbis_analysis leaves the output to the bitrate manager, which
        // takes the block and gives back finished packets; these are flushed before the next block
        // is analysed.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) take(packet, false);
        }
    };
    // Trailing samples that do not fill a frame are left out: 5 stereo samples make 2 frames.
    const std::size_t frames = samples.size() / channels;
    const std::size_t kChunk = 1024;
    for (std::size_t done = 0; done < frames; done += kChunk) {
        const std::size_t n = frames - done < kChunk ? frames - done : kChunk;
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        // libvorbis wants one float array per channel, so the interleaved samples are split up and
        // scaled to the range from -1 to just below 1.
        for (std::size_t i = 0; i < n; ++i)
            for (unsigned c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // A count of 0 makes the encoder finish what it still buffers and mark the last packet, so one
    // more drain has to follow.
    vorbis_analysis_wrote(&dsp, 0); // end of stream
    drain();

    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

} // namespace

bool EncodeVorbisPackets(const std::vector<std::int16_t>& samples, unsigned channels, std::uint32_t rate,
                         const std::function<void(ogg_packet& packet, bool header)>& take, float quality) {
    if (channels == 0) return false;
    std::vector<KeptPacket> packets;
    bool kept;
    {
        // The packets are copied under the lock, so an eviction by another thread cannot disturb
        // the replay.
        std::lock_guard<std::mutex> lock(gKeptLock);
        kept = gKept.Find(samples, channels, rate, quality, packets);
    }
    if (kept) {
        Replay(packets, take);
        return true;
    }
    KeptEncoding encoding;
    encoding.samples = samples;
    encoding.channels = channels;
    encoding.rate = rate;
    encoding.quality = quality;
    encoding.size = samples.size() * sizeof samples[0];
    const bool encoded = Encode(samples, channels, rate, [&](ogg_packet& packet, bool header) {
        KeptPacket stored;
        // Copied before take sees the packet, so nothing the callback changes in it reaches the
        // store.
        stored.bytes.assign(packet.packet, packet.packet + packet.bytes);
        stored.bos = packet.b_o_s;
        stored.eos = packet.e_o_s;
        stored.granulepos = packet.granulepos;
        stored.packetno = packet.packetno;
        stored.header = header;
        encoding.size += stored.bytes.size() + sizeof stored;
        encoding.packets.push_back(std::move(stored));
        take(packet, header);
    }, quality);
    if (!encoded) return false;
    std::lock_guard<std::mutex> lock(gKeptLock);
    gKept.Add(std::move(encoding));
    return true;
}

void AppendOggPage(std::vector<unsigned char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace testsupport
