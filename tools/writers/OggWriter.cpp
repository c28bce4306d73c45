#include "tools/writers/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include "tools/writers/WavWriter.h"

namespace testsupport {

namespace {

void Append(std::vector<unsigned char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Appends one whole logical stream; false when the encoder refuses the rate or channels.
bool AppendStream(std::vector<unsigned char>& out, const std::vector<std::int16_t>& samples, unsigned channels,
                  std::uint32_t rate, int serial) {
    if (channels == 0) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, static_cast<long>(channels), static_cast<long>(rate), 0.1f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    auto drain = [&]() {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) Append(out, page);
            }
        }
    };
    const std::size_t frames = samples.size() / channels;
    const std::size_t kChunk = 1024;
    for (std::size_t done = 0; done < frames; done += kChunk) {
        const std::size_t n = frames - done < kChunk ? frames - done : kChunk;
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i)
            for (unsigned c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0); // end of stream
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

// Fixed serial numbers keep the fixtures the same from run to run.
const int kFirstSerial = 0x4D57;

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

std::vector<unsigned char> MakeChainedOggVorbis(const std::vector<OggLink>& links) {
    std::vector<unsigned char> out;
    int serial = kFirstSerial;
    for (const OggLink& link : links) {
        // Each link its own serial: a chain may not reuse the one before.
        if (!AppendStream(out, link.samples, link.channels, link.rate, serial++)) return {};
    }
    return out;
}

} // namespace testsupport
