#include "platform/video/OggTheoraReader.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdio>
#include <cstring>

#include "platform/video/VideoReport.h"

namespace platform {
namespace video {

namespace {

const std::size_t kChunkBytes = 16384;

std::uint8_t Clamp255(int value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// Studio-range Y'CbCr (ITU-R BT.601, what Theora carries) to full-range RGB, in 8.8
// fixed point.
void YCbCrToRgba(int y, int cb, int cr, std::uint8_t* out) {
    const int c = 298 * (y - 16) + 128;
    const int d = cb - 128;
    const int e = cr - 128;
    out[0] = Clamp255((c + 409 * e) / 256);
    out[1] = Clamp255((c - 100 * d - 208 * e) / 256);
    out[2] = Clamp255((c + 516 * d) / 256);
    out[3] = 255;
}

// A packet that claims to be a Theora info header, whether or not the rest holds up.
bool IsTheoraInfoHeader(const ogg_packet& packet) {
    return packet.bytes >= 7 && packet.packet[0] == 0x80 && std::memcmp(packet.packet + 1, "theora", 6) == 0;
}

} // namespace

struct OggTheoraReader::State {
    std::string name;
    std::FILE* file = nullptr;
    const unsigned char* memory = nullptr;
    std::size_t memorySize = 0;
    std::size_t memoryPosition = 0;

    ogg_sync_state sync;
    ogg_stream_state stream;
    bool streamOpen = false;
    int serial = 0;
    bool streamEndSeen = false; // the last page of the Theora stream was read
    bool ended = false;

    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    bool havePicture = false;
    bool damageReported = false;

    State() {
        ogg_sync_init(&sync);
        th_info_init(&info);
        th_comment_init(&comment);
    }
    ~State() {
        if (decoder) th_decode_free(decoder);
        if (setup) th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        if (streamOpen) ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
        if (file) std::fclose(file);
    }

    // Hands the next stretch of the input to the Ogg sync layer; false at its end.
    bool ReadChunk() {
        char* buffer = ogg_sync_buffer(&sync, static_cast<long>(kChunkBytes));
        if (!buffer) return false;
        std::size_t got = 0;
        if (file) {
            got = std::fread(buffer, 1, kChunkBytes, file);
        } else if (memory) {
            got = memorySize - memoryPosition < kChunkBytes ? memorySize - memoryPosition : kChunkBytes;
            std::memcpy(buffer, memory + memoryPosition, got);
            memoryPosition += got;
        }
        if (got == 0) return false;
        ogg_sync_wrote(&sync, static_cast<long>(got));
        return true;
    }

    // The next whole page with a good checksum; damaged bytes between pages are skipped.
    bool NextPage(ogg_page& page) {
        for (;;) {
            const int result = ogg_sync_pageout(&sync, &page);
            if (result == 1) return true;
            if (result == 0 && !ReadChunk()) return false;
        }
    }

    // Feeds a page to the Theora stream; pages of other streams are passed over.
    void Take(ogg_page& page) {
        if (ogg_page_serialno(&page) != serial) return;
        if (ogg_stream_pagein(&stream, &page) == 0 && ogg_page_eos(&page)) streamEndSeen = true;
    }
};

OggTheoraReader::OggTheoraReader(std::unique_ptr<State> state) : m_state(std::move(state)), m_framesRead(0) {}

OggTheoraReader::~OggTheoraReader() {}

const std::string& OggTheoraReader::Name() const { return m_state->name; }

std::unique_ptr<OggTheoraReader> OggTheoraReader::OpenFile(const std::string& path) {
    std::unique_ptr<State> state(new State());
    state->name = path;
    state->file = std::fopen(path.c_str(), "rb");
    if (!state->file) {
        Report("OggTheoraReader::Open: %s: cannot open the file", path.c_str());
        return nullptr;
    }
    std::unique_ptr<OggTheoraReader> reader(new OggTheoraReader(std::move(state)));
    if (!reader->ReadHeaders()) return nullptr;
    return reader;
}

std::unique_ptr<OggTheoraReader> OggTheoraReader::OpenMemory(const void* data, std::size_t size,
                                                             const std::string& name) {
    std::unique_ptr<State> state(new State());
    state->name = name;
    state->memory = static_cast<const unsigned char*>(data);
    state->memorySize = data ? size : 0;
    std::unique_ptr<OggTheoraReader> reader(new OggTheoraReader(std::move(state)));
    if (!reader->ReadHeaders()) return nullptr;
    return reader;
}

bool OggTheoraReader::Refuse(const char* fault) {
    Report("OggTheoraReader::Open: %s: %s", m_state->name.c_str(), fault);
    return false;
}

bool OggTheoraReader::ReadHeaders() {
    State& s = *m_state;
    ogg_page page;
    // The first pages of an Ogg file start its streams; the first one that opens with a
    // Theora header is ours.
    bool found = false;
    bool badHeader = false;
    bool pagePending = false;
    while (s.NextPage(page)) {
        if (!ogg_page_bos(&page)) {
            pagePending = true;
            break;
        }
        if (found) continue;
        ogg_stream_state candidate;
        ogg_stream_init(&candidate, ogg_page_serialno(&page));
        ogg_packet packet;
        packet.bytes = 0;
        if (ogg_stream_pagein(&candidate, &page) == 0 && ogg_stream_packetout(&candidate, &packet) == 1 &&
            th_decode_headerin(&s.info, &s.comment, &s.setup, &packet) > 0) {
            s.stream = candidate;
            s.streamOpen = true;
            s.serial = ogg_page_serialno(&page);
            found = true;
        } else {
            badHeader = badHeader || IsTheoraInfoHeader(packet);
            ogg_stream_clear(&candidate);
        }
    }
    if (!found) return Refuse(badHeader ? "bad Theora header" : "no Theora stream");
    if (pagePending) s.Take(page);

    // The comment and setup headers follow, possibly on later pages.
    int headers = 1;
    while (headers < 3) {
        ogg_packet packet;
        const int result = ogg_stream_packetout(&s.stream, &packet);
        if (result < 0) return Refuse("a header page is missing");
        if (result == 1) {
            if (th_decode_headerin(&s.info, &s.comment, &s.setup, &packet) <= 0) return Refuse("bad Theora header");
            ++headers;
            continue;
        }
        if (s.streamEndSeen || !s.NextPage(page)) return Refuse("the headers are cut short");
        s.Take(page);
    }
    if (!CheckFormat()) return false;
    s.decoder = th_decode_alloc(&s.info, s.setup);
    if (!s.decoder) return Refuse("the decoder refused the headers");
    th_setup_free(s.setup);
    s.setup = nullptr;
    return true;
}

bool OggTheoraReader::CheckFormat() {
    const th_info& info = m_state->info;
    if (info.frame_width == 0 || info.frame_height == 0 || info.frame_width > kMaxSide ||
        info.frame_height > kMaxSide ||
        static_cast<std::uint64_t>(info.frame_width) * info.frame_height > kMaxPixels)
        return Refuse("the frame is too large");
    if (info.pic_width == 0 || info.pic_height == 0 || info.pic_x > info.frame_width - info.pic_width ||
        info.pic_y > info.frame_height - info.pic_height || info.pic_width > info.frame_width ||
        info.pic_height > info.frame_height)
        return Refuse("the picture lies outside the frame");
    if (info.pixel_fmt != TH_PF_420 && info.pixel_fmt != TH_PF_422 && info.pixel_fmt != TH_PF_444)
        return Refuse("unknown pixel format");
    const std::uint64_t numerator = info.fps_numerator;
    const std::uint64_t denominator = info.fps_denominator;
    if (numerator == 0 || denominator == 0) return Refuse("no frame rate");
    if (numerator > denominator * kMaxFps || numerator * kMaxFrameSeconds < denominator)
        return Refuse("frame rate out of range");
    m_format.width = info.pic_width;
    m_format.height = info.pic_height;
    m_format.fpsNumerator = info.fps_numerator;
    m_format.fpsDenominator = info.fps_denominator;
    return true;
}

bool OggTheoraReader::NextFrame() {
    State& s = *m_state;
    if (s.ended) return false;
    for (;;) {
        ogg_packet packet;
        const int result = ogg_stream_packetout(&s.stream, &packet);
        if (result == 1) {
            ogg_int64_t granule = 0;
            const int decoded = th_decode_packetin(s.decoder, &packet, &granule);
            if (decoded == 0) {
                s.havePicture = true;
            } else if (decoded != TH_DUPFRAME && !s.damageReported) {
                // The frame keeps the previous picture; one line per video is enough.
                Report("OggTheoraReader::NextFrame: %s: frame %u is damaged", s.name.c_str(), m_framesRead);
                s.damageReported = true;
            }
            ++m_framesRead;
            return true;
        }
        if (result < 0) {
            if (!s.damageReported) {
                Report("OggTheoraReader::NextFrame: %s: data missing after frame %u", s.name.c_str(), m_framesRead);
                s.damageReported = true;
            }
            continue;
        }
        ogg_page page;
        if (s.streamEndSeen || !s.NextPage(page)) break;
        s.Take(page);
    }
    if (!s.streamEndSeen)
        Report("OggTheoraReader::NextFrame: %s: the video is cut short after %u frames", s.name.c_str(),
               m_framesRead);
    s.ended = true;
    return false;
}

bool OggTheoraReader::ReadPicture(std::vector<std::uint8_t>& rgba) {
    State& s = *m_state;
    if (!s.havePicture) return false;
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(s.decoder, planes) != 0) return false;
    const th_info& info = s.info;
    // Chroma planes are halved across for 4:2:0 and 4:2:2, and down for 4:2:0.
    const unsigned shiftX = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const unsigned shiftY = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    const std::size_t width = m_format.width;
    const std::size_t height = m_format.height;
    rgba.resize(width * height * 4u);
    std::uint8_t* out = rgba.data();
    for (std::size_t row = 0; row < height; ++row) {
        const std::size_t y = info.pic_y + row;
        const unsigned char* luma = planes[0].data + static_cast<std::ptrdiff_t>(y) * planes[0].stride;
        const unsigned char* cb = planes[1].data + static_cast<std::ptrdiff_t>(y >> shiftY) * planes[1].stride;
        const unsigned char* cr = planes[2].data + static_cast<std::ptrdiff_t>(y >> shiftY) * planes[2].stride;
        for (std::size_t column = 0; column < width; ++column, out += 4) {
            const std::size_t x = info.pic_x + column;
            YCbCrToRgba(luma[x], cb[x >> shiftX], cr[x >> shiftX], out);
        }
    }
    return true;
}

} // namespace video
} // namespace platform
