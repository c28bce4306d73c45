#include "tools/writers/OggWriter.h"

#include <algorithm>

#include "tools/writers/WavWriter.h"

namespace testsupport {

namespace {

// Appends one whole logical stream: its headers, the first alone on its page, then pages
// filled as libogg fills them. False when the encoder refuses the rate or channels.
bool AppendStream(std::vector<unsigned char>& out, const std::vector<std::int16_t>& samples, unsigned channels,
                  std::uint32_t rate, int serial, float quality = kVorbisQuality) {
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_page page;
    int headers = 0;
    const bool encoded = EncodeVorbisPackets(samples, channels, rate, [&](ogg_packet& packet, bool header) {
        ogg_stream_packetin(&stream, &packet);
        if (header) {
            if (++headers == 3)
                while (ogg_stream_flush(&stream, &page) != 0) AppendOggPage(out, page);
            return;
        }
        while (ogg_stream_pageout(&stream, &page) != 0) AppendOggPage(out, page);
    }, quality);
    while (encoded && ogg_stream_flush(&stream, &page) != 0) AppendOggPage(out, page);
    ogg_stream_clear(&stream);
    return encoded;
}

// Fixed serial numbers keep the fixtures the same from run to run.
const int kFirstSerial = 0x4D57;
const int kDataSerial = 0x4454;

} // namespace

std::vector<unsigned char> MakeOggVorbis(const std::vector<std::int16_t>& samples, unsigned channels,
                                         std::uint32_t rate) {
    std::vector<unsigned char> out;
    if (!AppendStream(out, samples, channels, rate, kFirstSerial)) out.clear();
    return out;
}

std::vector<std::int16_t> HissingSineWave(std::size_t frames, unsigned channels, std::uint32_t rate, double frequency,
                                          int hiss) {
    std::vector<std::int16_t> samples = SineWave(frames, channels, rate, frequency);
    std::uint32_t seed = 0x2545F491u;
    for (std::int16_t& sample : samples) {
        seed = seed * 1664525u + 1013904223u;
        // The high bits of the generator, scaled to [-hiss, hiss).
        const std::uint64_t span = 2u * static_cast<unsigned>(hiss);
        const int noise = static_cast<int>((static_cast<std::uint64_t>(seed) * span) >> 32) - hiss;
        const int value = sample + noise;
        sample = static_cast<std::int16_t>(value > 32767 ? 32767 : value < -32768 ? -32768 : value);
    }
    return samples;
}

std::vector<unsigned char> MakeChainedOggVorbis(const std::vector<OggLink>& links, bool oneSerial) {
    std::vector<unsigned char> out;
    int serial = kFirstSerial;
    for (std::size_t k = 0; k < links.size(); ++k) {
        const OggLink& link = links[k];
        // Each link its own serial: a chain may not reuse the one before.
        if (k > 0 && !oneSerial && !link.sameSerial) ++serial;
        if (!AppendStream(out, link.samples, link.channels, link.rate, serial, link.quality)) return {};
    }
    return out;
}

OggStreamPages MakeDataStreamPages(std::size_t bytes) {
    OggStreamPages pages;
    ogg_stream_state stream;
    ogg_stream_init(&stream, kDataSerial);
    ogg_page page;
    // A header packet of a kind of its own, alone on the first page.
    unsigned char header[] = {0x80, 'm', 'w', 'd', 'a', 't', 'a'};
    ogg_packet packet = {};
    packet.packet = header;
    packet.bytes = sizeof header;
    packet.b_o_s = 1;
    ogg_stream_packetin(&stream, &packet);
    while (ogg_stream_flush(&stream, &page) != 0) AppendOggPage(pages.first, page);
    std::vector<unsigned char> data(64 * 1024);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 131 + 7);
    packet.packet = data.data();
    packet.b_o_s = 0;
    std::int64_t n = 1;
    for (; pages.rest.size() < bytes; ++n) {
        packet.bytes = static_cast<long>(std::min(data.size(), bytes - pages.rest.size()));
        packet.granulepos = packet.packetno = n;
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) AppendOggPage(pages.rest, page);
    }
    // A short packet ends the stream.
    packet.bytes = 1;
    packet.granulepos = packet.packetno = n;
    packet.e_o_s = 1;
    ogg_stream_packetin(&stream, &packet);
    while (ogg_stream_flush(&stream, &page) != 0) AppendOggPage(pages.rest, page);
    ogg_stream_clear(&stream);
    return pages;
}

} // namespace testsupport
