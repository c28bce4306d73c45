/*
 * Builds Ogg files with a Theora stream and an optional Vorbis one in memory, and finds, checksums
 * or damages pages in finished files. The two encoding functions each fill three page lists: first
 * pages, remaining header pages, and data pages stamped with the time at which they end.
 * MakeOggTheora writes the lists in that order and merges the data pages by their end times. The
 * functions that work on finished bytes share no state with the encoders: they find pages again
 * from the 27-byte page header and the segment table after it.
 */
#include "tools/writers/TheoraWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cstring>

#include "tools/writers/VorbisPackets.h"

namespace testsupport {

namespace {

// Fixed serial numbers keep the files the same from run to run.
const int kTheoraSerial = 0x5448;
const int kVorbisSerial = 0x5653;
// The low 6 bits of a video granule position count the frames since the keyframe, the bits above
// hold the keyframe's slot. The encoder setting and the shifting of positions in EncodeTheora must
// both use this value.
const int kGranuleShift = 6;

struct Page {
    std::vector<unsigned char> bytes;
    double endSeconds; // when the last packet ending on the page ends
};

// Libogg's page only points into memory of its stream, which later calls reuse, so the bytes are
// taken over into a vector of their own.
Page ToPage(const ogg_page& page, double endSeconds) {
    Page out;
    AppendOggPage(out.bytes, page);
    out.endSeconds = endSeconds;
    return out;
}

// The cast cuts toward zero, so this rounds properly only for values that are not negative. The
// colour formulas below stay between 16 and 240.
int Round(double value) { return static_cast<int>(value + 0.5); }

// ITU-R BT.601 studio range, the Y'CbCr Theora carries.
std::uint8_t Luma(const std::uint8_t* p) {
    return static_cast<std::uint8_t>(Round(16.0 + (65.738 * p[0] + 129.057 * p[1] + 25.064 * p[2]) / 256.0));
}
// The three weights add up to 0, so any grey gives exactly 128. The result stays a double so that
// ToPlanes can average several pixels and round just once.
double Cb(const std::uint8_t* p) { return 128.0 + (-37.945 * p[0] - 74.494 * p[1] + 112.439 * p[2]) / 256.0; }
double Cr(const std::uint8_t* p) { return 128.0 + (112.439 * p[0] - 94.154 * p[1] - 18.285 * p[2]) / 256.0; }

// The picture as Y'CbCr planes over the padded frame; the padding repeats the edge.
struct Planes {
    std::uint32_t chromaWidth = 0;
    std::uint32_t chromaHeight = 0;
    std::vector<unsigned char> y, cb, cr;
};

// Converts one picture to the three planes the encoder takes, each stored without gaps between
// rows. The picture must not be empty, since the clamping below subtracts 1 from its width and
// height; EncodeTheora checks that first.
Planes ToPlanes(const VideoPicture& picture, const TheoraVideoSpec& spec, std::uint32_t frameWidth,
                std::uint32_t frameHeight) {
    const TheoraVideoSpec::Chroma chroma = spec.chroma;
    const std::uint32_t shiftX = chroma == TheoraVideoSpec::k444 ? 0 : 1;
    const std::uint32_t shiftY = chroma == TheoraVideoSpec::k420 ? 1 : 0;
    Planes planes;
    // The frame sizes are multiples of 16, so halving them loses nothing.
    planes.chromaWidth = frameWidth >> shiftX;
    planes.chromaHeight = frameHeight >> shiftY;
    planes.y.resize(static_cast<std::size_t>(frameWidth) * frameHeight);
    planes.cb.resize(static_cast<std::size_t>(planes.chromaWidth) * planes.chromaHeight);
    planes.cr.resize(planes.cb.size());
    // Maps a frame position to the nearest picture pixel. The comparison comes before the
    // subtraction because the unsigned difference would wrap left of or above the picture. With
    // pictureX 4 and a width of 10, column 2 reads pixel 0 and column 15 reads pixel 9.
    auto pixel = [&](std::uint32_t x, std::uint32_t y) {
        x = std::min(x > spec.pictureX ? x - spec.pictureX : 0, picture.width - 1);
        y = std::min(y > spec.pictureY ? y - spec.pictureY : 0, picture.height - 1);
        return picture.rgb.data() + (static_cast<std::size_t>(y) * picture.width + x) * 3;
    };
    for (std::uint32_t y = 0; y < frameHeight; ++y)
        for (std::uint32_t x = 0; x < frameWidth; ++x) planes.y[y * frameWidth + x] = Luma(pixel(x, y));
    // Each chroma sample is the mean of the pixels it covers.
    const std::uint32_t across = 1u << shiftX;
    const std::uint32_t down = 1u << shiftY;
    for (std::uint32_t y = 0; y < planes.chromaHeight; ++y) {
        for (std::uint32_t x = 0; x < planes.chromaWidth; ++x) {
            double cb = 0, cr = 0;
            for (std::uint32_t dy = 0; dy < down; ++dy)
                for (std::uint32_t dx = 0; dx < across; ++dx) {
                    cb += Cb(pixel(x * across + dx, y * down + dy));
                    cr += Cr(pixel(x * across + dx, y * down + dy));
                }
            // The number of pixels under one chroma sample: 4 for 4:2:0, 2 for 4:2:2 and 1 for
            // 4:4:4.
            const double count = across * down;
            planes.cb[y * planes.chromaWidth + x] = static_cast<unsigned char>(Round(cb / count));
            planes.cr[y * planes.chromaWidth + x] = static_cast<unsigned char>(Round(cr / count));
        }
    }
    return planes;
}

// Pages of one video packet that never ends: every lacing value is 255, so each page
// says the packet goes on. Granule positions -1, as for pages on which no packet ends.
void UnendedPacketPages(long pageNumber, std::size_t bytes, std::vector<Page>& pages) {
    // The first page starts the packet, so only the pages after it carry the continued flag.
    bool continued = false;
    std::uint32_t fill = 0x2545F491u;
    // A fixed starting value gives the same filler bytes on every run. It must not be 0, as the
    // shifts and exclusive ors below would then yield nothing but zeros.
    while (bytes > 0) {
        // A page holds at most 255 segments of 255 bytes, 65025 in all. The size is rounded up to
        // whole segments, because a shorter one would end the packet: 1000 bytes become 4
        // segments, 1020 bytes.
        const std::size_t segments = std::min<std::size_t>(255, (bytes + 254) / 255);
        std::vector<unsigned char> header(27 + segments, 0);
        std::memcpy(header.data(), "OggS", 4);
        header[5] = continued ? 1 : 0;
        for (int b = 0; b < 8; ++b) header[6 + b] = 0xFF;
        // Serial and page number are stored with the low byte first.
        for (int b = 0; b < 4; ++b) header[14 + b] = static_cast<unsigned char>(kTheoraSerial >> (8 * b));
        for (int b = 0; b < 4; ++b) header[18 + b] = static_cast<unsigned char>(pageNumber >> (8 * b));
        header[26] = static_cast<unsigned char>(segments);
        for (std::size_t i = 0; i < segments; ++i) header[27 + i] = 255;
        std::vector<unsigned char> body(segments * 255);
        for (unsigned char& b : body) {
            fill ^= fill << 13;
            fill ^= fill >> 17;
            fill ^= fill << 5;
            b = static_cast<unsigned char>(fill);
        }
        ogg_page page;
        page.header = header.data();
        page.header_len = static_cast<long>(header.size());
        page.body = body.data();
        page.body_len = static_cast<long>(body.size());
        // The checksum covers the header and the body, so it has to be set after both are
        // complete.
        ogg_page_checksum_set(&page);
        // An end time later than real ones puts these pages behind the sound when MakeOggTheora
        // merges the streams.
        pages.push_back(ToPage(page, 1e9));
        bytes -= std::min(bytes, body.size());
        continued = true;
        ++pageNumber;
    }
}

// The video stream's pages: header pages, then one page per frame.
bool EncodeTheora(const TheoraVideoSpec& spec, std::vector<Page>& bosPages, std::vector<Page>& headerPages,
                  std::vector<Page>& dataPages) {
    // ToPlanes reads the pixels without bounds checks, so a picture of another size or with too
    // few bytes is refused before anything is allocated.
    if (spec.width == 0 || spec.height == 0 || spec.frames.empty()) return false;
    for (const VideoPicture& picture : spec.frames)
        if (picture.width != spec.width || picture.height != spec.height ||
            picture.rgb.size() != static_cast<std::size_t>(spec.width) * spec.height * 3)
            return false;
    th_info info;
    th_info_init(&info);
    // Rounds up to whole 16-pixel blocks: an offset of 4 and a width of 30 make 34, coded as 48.
    info.frame_width = (spec.pictureX + spec.width + 15) & ~15u;
    info.frame_height = (spec.pictureY + spec.height + 15) & ~15u;
    info.pic_width = spec.width;
    info.pic_height = spec.height;
    info.pic_x = spec.pictureX;
    info.pic_y = spec.pictureY;
    info.fps_numerator = spec.fpsNumerator;
    info.fps_denominator = spec.fpsDenominator;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    // Indexed by the Chroma enum, so the order must follow its k420, k422, k444.
    const th_pixel_fmt formats[] = {TH_PF_420, TH_PF_422, TH_PF_444};
    info.pixel_fmt = formats[spec.chroma];
    // With no target bitrate the encoder works to the quality setting instead.
    info.target_bitrate = 0;
    info.quality = spec.quality;
    // Granule positions are (keyframe slot << shift) + frames since it; fixed here so
    // the stream can be moved along the time line by adding whole slots.
    info.keyframe_granule_shift = kGranuleShift;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    // Taken before th_info_clear wipes the structure; the planes must have exactly this size.
    const std::uint32_t frameWidth = info.frame_width;
    const std::uint32_t frameHeight = info.frame_height;
    th_info_clear(&info);
    if (!encoder) return false;

    ogg_stream_state stream;
    ogg_stream_init(&stream, kTheoraSerial);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    ogg_page page;
    int headers = 0;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        // A copy, so that the patch function can change or even resize the header without touching
        // the encoder's memory. Libogg copies the packet in turn, so this one may go at the end of
        // the loop.
        std::vector<unsigned char> bytes(packet.packet, packet.packet + packet.bytes);
        if (headers == 0 && spec.patchInfoHeader) spec.patchInfoHeader(bytes);
        ogg_packet copy = packet;
        copy.packet = bytes.data();
        copy.bytes = static_cast<long>(bytes.size());
        ogg_stream_packetin(&stream, &copy);
        // The info header has the first page to itself.
        if (headers++ == 0)
            while (ogg_stream_flush(&stream, &page) != 0) bosPages.push_back(ToPage(page, 0));
    }
    while (ogg_stream_flush(&stream, &page) != 0) headerPages.push_back(ToPage(page, 0));
    th_comment_clear(&comment);

    bool ok = true;
    // Slots added to the encoder's own count, which knows nothing of a late start or of skipped
    // frames. The sum only grows: with firstFrameSlot 5 and 2 slots skipped before the second
    // picture, the first moves by 5 slots and the later ones by 7, which is 7 << 6 = 448 in the
    // granule position.
    ogg_int64_t slotsAdded = spec.firstFrameSlot;
    for (std::size_t i = 0; i < spec.frames.size() && ok; ++i) {
        const VideoPicture& picture = spec.frames[i];
        slotsAdded += picture.skippedBefore;
        int repeats = static_cast<int>(picture.repeats);
        // Applies to the next submitted frame only, so it is set before each picture that needs
        // it. The repeats come out as further packets, which is why the packet loop below must run
        // until the encoder has no more.
        if (repeats > 0) th_encode_ctl(encoder, TH_ENCCTL_SET_DUP_COUNT, &repeats, sizeof repeats);
        Planes planes = ToPlanes(picture, spec, frameWidth, frameHeight);
        const int chromaWidth = static_cast<int>(planes.chromaWidth);
        const int chromaHeight = static_cast<int>(planes.chromaHeight);
        th_ycbcr_buffer buffer;
        // The stride equals the width because the planes have no gaps. The buffer only points into
        // them, so they must outlive the call that submits the frame.
        buffer[0] = th_img_plane{static_cast<int>(frameWidth), static_cast<int>(frameHeight),
                                 static_cast<int>(frameWidth), planes.y.data()};
        buffer[1] = th_img_plane{chromaWidth, chromaHeight, chromaWidth, planes.cb.data()};
        buffer[2] = th_img_plane{chromaWidth, chromaHeight, chromaWidth, planes.cr.data()};
        if (th_encode_ycbcr_in(encoder, buffer) != 0) {
            // Leaves the loop rather than the function, so that the stream and the encoder are
            // still freed below.
            ok = false;
            break;
        }
        // Lets the encoder mark the end of the stream on the final packet, but not when an unended
        // packet is still to follow it.
        const int last = i + 1 == spec.frames.size() && spec.unendedPacketBytes == 0 ? 1 : 0;
        while (th_encode_packetout(encoder, last, &packet) > 0) {
            // The position must be moved before the packet goes into the stream, which keeps its
            // own copy of it. The end time is then worked out from the moved position, so the
            // merge with the sound sees the shift too.
            if (packet.granulepos >= 0) packet.granulepos += slotsAdded << kGranuleShift;
            ogg_stream_packetin(&stream, &packet);
            const double end = th_granule_time(encoder, packet.granulepos);
            while (ogg_stream_flush(&stream, &page) != 0) dataPages.push_back(ToPage(page, end));
        }
    }
    while (ok && ogg_stream_flush(&stream, &page) != 0) dataPages.push_back(ToPage(page, 1e9));
    // These pages are made by hand because libogg closes every packet it is given. The page number
    // continues the stream's count and has to be read before ogg_stream_clear resets it.
    if (ok && spec.unendedPacketBytes > 0) UnendedPacketPages(stream.pageno, spec.unendedPacketBytes, dataPages);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    return ok;
}

// The sound track's pages (libvorbisenc), by default a page for every two packets (about
// a tenth of a second), so that they interleave with the frames as a muxer's would.
bool EncodeVorbis(const TheoraVideoSpec& spec, std::vector<Page>& bosPages, std::vector<Page>& headerPages,
                  std::vector<Page>& dataPages) {
    // Turns the sound into pages through a callback that EncodeVorbisPackets runs for the packets.
    // Packets held back by an early return wait in this stream until a later one causes a flush.
    ogg_stream_state stream;
    ogg_stream_init(&stream, kVorbisSerial);
    ogg_page page;
    int headers = 0;
    std::uint32_t onPage = 0;
    const std::uint32_t perPage = spec.soundPacketsPerPage > 0 ? spec.soundPacketsPerPage : 1;
    const bool encoded =
        EncodeVorbisPackets(spec.sound, spec.soundChannels, spec.soundRate, [&](ogg_packet& packet, bool header) {
            if (header) {
                // The identification header opens the file with the other streams' first
                // pages; the other two follow with the rest of the headers.
                ogg_stream_packetin(&stream, &packet);
                ++headers;
                // Flushing after the third header also makes the sound data begin on a fresh page,
                // as Vorbis requires.
                if (headers == 1 || headers == 3)
                    while (ogg_stream_flush(&stream, &page) != 0)
                        (headers == 1 ? bosPages : headerPages).push_back(ToPage(page, 0));
                return;
            }
            if (packet.granulepos >= 0) packet.granulepos += spec.soundStartSample;
            ogg_stream_packetin(&stream, &packet);
            if (spec.soundOnOnePage && !packet.e_o_s) return;
            // With 2 packets to a page the first returns here and the second flushes. The last
            // packet of the stream flushes in any case, or an odd one left over would be lost.
            if (++onPage < perPage && !packet.e_o_s) return;
            onPage = 0;
            // A sound granule position counts samples up to the end of the packet, so dividing by
            // the rate gives seconds: 11025 at 22050 Hz is 0.5.
            const double end = static_cast<double>(packet.granulepos) / spec.soundRate;
            while (ogg_stream_flush(&stream, &page) != 0) dataPages.push_back(ToPage(page, end));
        });
    ogg_stream_clear(&stream);
    return encoded;
}

void Append(std::vector<unsigned char>& out, const std::vector<Page>& pages) {
    for (const Page& page : pages) out.insert(out.end(), page.bytes.begin(), page.bytes.end());
}

} // namespace

VideoPicture VideoPicture::Solid(std::uint32_t width, std::uint32_t height, VideoRgb colour) {
    return Quarters(width, height, colour, colour, colour, colour);
}

// Odd sizes give the extra column or row to the right or bottom: of 5 columns, 0 and 1 are left
// and 2 to 4 are right. Solid relies on this function too, with one colour for the four quarters.
VideoPicture VideoPicture::Quarters(std::uint32_t width, std::uint32_t height, VideoRgb topLeft, VideoRgb topRight,
                                    VideoRgb bottomLeft, VideoRgb bottomRight) {
    VideoPicture picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const VideoRgb c = y < height / 2 ? (right ? topRight : topLeft) : (right ? bottomRight : bottomLeft);
            unsigned char* p = picture.rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
    return picture;
}

// Gives an empty result when either stream fails to encode, never a file with just one of them.
std::vector<unsigned char> MakeOggTheora(const TheoraVideoSpec& spec) {
    std::vector<Page> videoBos, videoHeaders, videoData;
    if (!EncodeTheora(spec, videoBos, videoHeaders, videoData)) return {};
    std::vector<Page> soundBos, soundHeaders, soundData;
    if (!spec.sound.empty()) {
        if (!EncodeVorbis(spec, soundBos, soundHeaders, soundData)) return {};
    }
    // Every stream's first page, then the rest of the headers, then the data in time order.
    std::vector<unsigned char> out;
    // Ogg wants the first pages of the streams together, ahead of any other page, so a reader
    // knows which streams there are.
    Append(out, videoBos);
    Append(out, soundBos);
    Append(out, videoHeaders);
    Append(out, soundHeaders);
    // A merge that keeps the page order within each stream. On equal end times the video goes
    // first. Video pages ending at 0.1 and 0.2 and sound pages ending at 0.09 and 0.19 come out as
    // sound, video, sound, video.
    std::size_t v = 0, s = 0;
    while (v < videoData.size() || s < soundData.size()) {
        const bool takeVideo =
            s == soundData.size() || (v < videoData.size() && videoData[v].endSeconds <= soundData[s].endSeconds);
        // Compared before s moves on, so the index counts sound data pages from 0.
        const bool damaged = !takeVideo && spec.damagedSoundPage >= 0 &&
                             s == static_cast<std::size_t>(spec.damagedSoundPage);
        const Page& page = takeVideo ? videoData[v++] : soundData[s++];
        const std::size_t at = out.size();
        out.insert(out.end(), page.bytes.begin(), page.bytes.end());
        // The page is damaged once it stands at the end of the output. A dropped page is simply
        // cut off again, and the pages after it keep their numbers, so the gap shows.
        if (damaged) DamageOggPage(out, at, spec.soundPageDamage);
    }
    return out;
}

// An empty colour list leaves the video without frames, which MakeOggTheora answers with an empty
// result.
std::vector<unsigned char> MakeColourVideo(const std::vector<VideoRgb>& colours, std::uint32_t width,
                                           std::uint32_t height, std::uint32_t fps) {
    TheoraVideoSpec spec;
    spec.width = width;
    spec.height = height;
    spec.fpsNumerator = fps;
    spec.fpsDenominator = 1;
    for (const VideoRgb& colour : colours) spec.frames.push_back(VideoPicture::Solid(width, height, colour));
    return MakeOggTheora(spec);
}

// Walks from page to page starting at the first byte. It stops at the first place that doesn't
// begin with the capture pattern or where a page is cut short, and doesn't search for later pages.
std::vector<std::size_t> OggPageOffsets(const std::vector<unsigned char>& bytes) {
    std::vector<std::size_t> offsets;
    std::size_t at = 0;
    while (at + 27 <= bytes.size() && std::memcmp(&bytes[at], "OggS", 4) == 0) {
        const std::size_t segments = bytes[at + 26];
        if (at + 27 + segments > bytes.size()) break;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
        // The segment table gives the body's length: entries 255 and 10 make a page of 27 + 2 +
        // 265 = 294 bytes.
        const std::size_t size = 27 + segments + body;
        if (at + size > bytes.size()) break;
        offsets.push_back(at);
        at += size;
    }
    return offsets;
}

// Works in place: the page points into the vector, whose size doesn't change, so the offsets found
// at the start stay good. Pages that OggPageOffsets doesn't reach keep their old checksum.
void RechecksumOggPages(std::vector<unsigned char>& bytes) {
    for (std::size_t at : OggPageOffsets(bytes)) {
        const std::size_t header = 27 + bytes[at + 26];
        std::size_t body = 0;
        for (std::size_t i = 0; i < bytes[at + 26]; ++i) body += bytes[at + 27 + i];
        ogg_page page;
        page.header = &bytes[at];
        page.header_len = static_cast<long>(header);
        page.body = &bytes[at + header];
        page.body_len = static_cast<long>(body);
        ogg_page_checksum_set(&page);
    }
}

// Does nothing when the header or segment table runs past the end of the bytes. The offset must be
// the start of a page, as the capture pattern isn't checked here.
void DamageOggPage(std::vector<unsigned char>& bytes, std::size_t pageOffset, TheoraVideoSpec::PageDamage damage) {
    if (pageOffset + 27 > bytes.size()) return;
    const std::size_t segments = bytes[pageOffset + 26];
    if (pageOffset + 27 + segments > bytes.size()) return;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += bytes[pageOffset + 27 + i];
    const std::size_t header = 27 + segments;
    const std::size_t end = std::min(bytes.size(), pageOffset + header + body);
    if (damage == TheoraVideoSpec::kDropped) {
        // Shortens the vector, so offsets of later pages found before this call no longer hold.
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(pageOffset),
                    bytes.begin() + static_cast<std::ptrdiff_t>(end));
        return;
    }
    // The middle of the body, or of the header for a page without one.
    const std::size_t at = body > 0 ? pageOffset + header + body / 2 : pageOffset + header / 2;
    // The exclusive or with a value other than 0 always changes the byte; a second call on the
    // same page would restore it. A page with 3 segments and a 100-byte body is hit at 30 + 50 =
    // 80 bytes from its start.
    if (at < bytes.size()) bytes[at] ^= 0x5A;
}

// Collects the pages to damage first and changes the bytes only at the end, since the offsets and
// the serial pointer refer to the untouched file. Without a Vorbis stream nothing is changed.
void DamageSoundButOnePage(std::vector<unsigned char>& bytes, std::size_t kept, TheoraVideoSpec::PageDamage damage,
                           bool lonePicture) {
    const std::vector<std::size_t> pages = OggPageOffsets(bytes);
    // The sound's serial number, from its identification header's page.
    const unsigned char* serial = nullptr;
    for (std::size_t at : pages) {
        const std::size_t body = at + 27 + bytes[at + 26];
        // The first match wins, so a second Vorbis stream counts among the others.
        if (serial == nullptr && body + 7 <= bytes.size() && std::memcmp(&bytes[body], "\x01vorbis", 7) == 0)
            serial = &bytes[at + 14];
    }
    if (serial == nullptr) return;
    std::vector<std::size_t> sound;
    std::vector<std::size_t> others;
    for (std::size_t at : pages) {
        // Header pages have position 0.
        bool data = false;
        // A position of -1, on a page where no packet ends, is not 0 either and so counts as data.
        for (int b = 6; b < 14; ++b) data = data || bytes[at + b] != 0;
        if (data) (std::memcmp(&bytes[at + 14], serial, 4) == 0 ? sound : others).push_back(at);
    }
    // There is no such page to keep, so the file is left whole instead of losing its entire sound.
    if (kept >= sound.size()) return;
    std::vector<std::pair<std::size_t, TheoraVideoSpec::PageDamage>> taken;
    for (std::size_t i = 0; i < sound.size(); ++i)
        if (i != kept) taken.emplace_back(sound[i], damage);
    // Starts at 1 to spare the first of the other pages, and stops at the kept sound page, as the
    // offsets are in rising order. With that page at 900 and others at 100, 300, 500 and 1200,
    // those at 300 and 500 go. They are dropped whatever damage the sound gets.
    for (std::size_t i = 1; lonePicture && i < others.size() && others[i] < sound[kept]; ++i)
        taken.emplace_back(others[i], TheoraVideoSpec::kDropped);
    // From the end of the file on, so the offsets of the pages before stay good.
    std::sort(taken.begin(), taken.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    for (const auto& page : taken) DamageOggPage(bytes, page.first, page.second);
}

} // namespace testsupport
