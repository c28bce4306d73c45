#include "platform/video/OggTheoraReader.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/debug/Report.h"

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

// A packet read ahead, kept until the frame it belongs to is due; the stream's buffer
// moves on as pages come in, so the bytes are copied.
struct QueuedPacket {
    std::vector<unsigned char> bytes;
    ogg_int64_t granulepos = -1;
    ogg_int64_t packetno = 0;
    long bos = 0;
    long eos = 0;
    std::int64_t slot = -1; // not placed yet
};

const std::size_t kMinPacketLimit = 1u << 20;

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
    bool timingReported = false;

    std::deque<QueuedPacket> queue;
    std::int64_t lastPlaced = -1; // slot of the last packet given a place in time
    bool inputEnded = false;      // no more pages of the stream will be read
    bool packetTooLarge = false;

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

OggTheoraReader::OggTheoraReader(std::unique_ptr<State> state)
    : m_state(std::move(state)), m_framesRead(0), m_endSlot(0) {}

OggTheoraReader::~OggTheoraReader() {}

const std::string& OggTheoraReader::Name() const { return m_state->name; }

std::unique_ptr<OggTheoraReader> OggTheoraReader::OpenFile(const std::string& path) {
    std::unique_ptr<State> state(new State());
    state->name = path;
    state->file = std::fopen(path.c_str(), "rb");
    if (!state->file) {
        ReportAsset("OggTheoraReader::Open: %s: cannot open the file", path.c_str());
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
    ReportAsset("OggTheoraReader::Open: %s: %s", m_state->name.c_str(), fault);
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
        if (static_cast<std::size_t>(s.stream.body_fill - s.stream.body_returned) > MaxPacketBytes())
            return Refuse("a header packet is too large");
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

std::size_t OggTheoraReader::MaxPacketBytes() const {
    const th_info& info = m_state->info;
    const std::uint64_t raw = static_cast<std::uint64_t>(info.frame_width) * info.frame_height * 3u;
    return 2 * raw > kMinPacketLimit ? static_cast<std::size_t>(2 * raw) : kMinPacketLimit;
}

// Gives the packets queued without a place theirs: they end at lastSlot when a granule
// position gave one (-1: none, they follow the last placed packet).
void OggTheoraReader::PlaceQueued(std::int64_t lastSlot) {
    State& s = *m_state;
    std::size_t unplaced = 0;
    for (auto it = s.queue.rbegin(); it != s.queue.rend() && it->slot < 0; ++it) ++unplaced;
    if (unplaced == 0) return;
    const std::int64_t follow = s.lastPlaced + 1;
    std::int64_t first = follow;
    if (lastSlot >= 0) {
        const std::int64_t wanted = lastSlot - static_cast<std::int64_t>(unplaced - 1);
        // A stream may start late or skip frames, but not go back, and not leave the
        // picture standing longer than a frame may last.
        const std::int64_t maxGap =
            static_cast<std::int64_t>(static_cast<std::uint64_t>(m_format.fpsNumerator) * kMaxFrameSeconds /
                                      m_format.fpsDenominator);
        if (wanted >= follow && wanted - follow <= maxGap) {
            first = wanted;
        } else if (!s.timingReported) {
            ReportAsset("OggTheoraReader::NextFrame: %s: frame times out of order after frame %u", s.name.c_str(),
                        m_framesRead);
            s.timingReported = true;
        }
    }
    std::int64_t slot = first;
    for (auto it = s.queue.end() - static_cast<std::ptrdiff_t>(unplaced); it != s.queue.end(); ++it) it->slot = slot++;
    s.lastPlaced = slot - 1;
}

bool OggTheoraReader::QueueNextPacket() {
    State& s = *m_state;
    if (!s.queue.empty() && s.queue.front().slot >= 0) return true;
    while (!s.inputEnded) {
        ogg_packet packet;
        const int result = ogg_stream_packetout(&s.stream, &packet);
        if (result == 1) {
            QueuedPacket queued;
            queued.bytes.assign(packet.packet, packet.packet + packet.bytes);
            queued.granulepos = packet.granulepos;
            queued.packetno = packet.packetno;
            queued.bos = packet.b_o_s;
            queued.eos = packet.e_o_s;
            s.queue.push_back(std::move(queued));
            // The last packet completed on a page carries the page's granule position;
            // those before it on the page are the frames just before.
            if (packet.granulepos >= 0) {
                PlaceQueued(th_granule_frame(s.decoder, packet.granulepos));
                return true;
            }
            continue;
        }
        if (result < 0) {
            if (!s.damageReported) {
                ReportAsset("OggTheoraReader::NextFrame: %s: data missing after frame %u", s.name.c_str(),
                            m_framesRead);
                s.damageReported = true;
            }
            continue;
        }
        // No whole packet is waiting: what has gathered belongs to one packet, which
        // must not grow without end (a packet never closed would hold the whole file).
        if (static_cast<std::size_t>(s.stream.body_fill - s.stream.body_returned) > MaxPacketBytes()) {
            ReportAsset(
                "OggTheoraReader::NextFrame: %s: a packet larger than %zu bytes after frame %u; the video ends there",
                s.name.c_str(), MaxPacketBytes(), m_framesRead);
            s.packetTooLarge = true;
            s.inputEnded = true;
            break;
        }
        ogg_page page;
        if (s.streamEndSeen || !s.NextPage(page)) {
            s.inputEnded = true;
            break;
        }
        s.Take(page);
    }
    PlaceQueued(-1);
    return !s.queue.empty();
}

bool OggTheoraReader::EndOfStream() {
    State& s = *m_state;
    if (!s.ended && !s.streamEndSeen && !s.packetTooLarge)
        ReportAsset("OggTheoraReader::NextFrame: %s: the video is cut short after %u frames", s.name.c_str(),
                    m_framesRead);
    s.ended = true;
    return false;
}

bool OggTheoraReader::NextFrameSlot(std::uint64_t& slot) {
    State& s = *m_state;
    if (s.ended) return false;
    if (!QueueNextPacket()) return EndOfStream();
    slot = static_cast<std::uint64_t>(s.queue.front().slot);
    return true;
}

bool OggTheoraReader::NextFrame() {
    State& s = *m_state;
    if (s.ended) return false;
    if (!QueueNextPacket()) return EndOfStream();
    QueuedPacket queued = std::move(s.queue.front());
    s.queue.pop_front();
    ogg_packet packet;
    std::memset(&packet, 0, sizeof packet);
    packet.packet = queued.bytes.data();
    packet.bytes = static_cast<long>(queued.bytes.size());
    packet.b_o_s = queued.bos;
    packet.e_o_s = queued.eos;
    packet.granulepos = queued.granulepos;
    packet.packetno = queued.packetno;
    ogg_int64_t granule = 0;
    const int decoded = th_decode_packetin(s.decoder, &packet, &granule);
    if (decoded == 0) {
        s.havePicture = true;
    } else if (decoded != TH_DUPFRAME && !s.damageReported) {
        // The frame keeps the previous picture; one line per video is enough.
        ReportAsset("OggTheoraReader::NextFrame: %s: frame %u is damaged", s.name.c_str(), m_framesRead);
        s.damageReported = true;
    }
    ++m_framesRead;
    m_endSlot = static_cast<std::uint64_t>(queued.slot) + 1;
    return true;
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
