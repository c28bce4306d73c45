#include "platform/audio/OggClipSource.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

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

// Samples asked of the decoder at a time (a packet gives at most 4096 per channel).
const std::size_t kReadSamples = 8192;
// After a hole the decoder is read ahead to the page whose position says how much was
// lost; a page holds a few seconds at most, so further than this is not waited for.
const std::size_t kMaxReadAheadSamples = 1u << 20;
// Holes (or empty reads) in a row read past before the clip ends.
const int kMaxEmptyReads = 8;
// Debug lines about lost sound per opened clip: a badly damaged file says so a few times.
const unsigned kMaxReports = 8;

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

// How far the scans for a stream's headers read: the pages a hole came with, and from a
// stream's first page on to its setup header (codebooks of a few kilobytes, other
// streams' pages in between).
const std::int64_t kHeaderScanBytes = 1 << 20;

// A Vorbis stream's identification and setup headers as stored, and where its first
// page starts.
struct StreamHeaders {
    std::int64_t bos = -1;
    std::vector<unsigned char> id;
    std::vector<unsigned char> setup;
    bool complete = false;

    // The fields of the identification header that decoding depends on.
    unsigned Channels() const { return id.size() >= 30 ? id[11] : 0; }
    std::uint32_t Rate() const {
        return id.size() >= 30 ? static_cast<std::uint32_t>(id[12] | id[13] << 8 | id[14] << 16) |
                                     static_cast<std::uint32_t>(id[15]) << 24
                               : 0;
    }
    bool SameDecoding(const StreamHeaders& other) const {
        return complete && other.complete && id.size() >= 30 && other.id.size() >= 30 &&
               std::memcmp(id.data(), "\x01vorbis", 7) == 0 && Channels() == other.Channels() &&
               Rate() == other.Rate() && id[28] == other.id[28] && setup == other.setup;
    }
};

// Milliseconds of frames at rate (> 0); damaged positions may lie anywhere in 64 bits.
std::uint64_t FramesToMs(std::uint64_t frames, std::uint32_t rate) {
    const std::uint64_t seconds = frames / rate;
    return seconds < (std::uint64_t(1) << 50) ? seconds * 1000u + frames % rate * 1000u / rate : ~std::uint64_t(0);
}

// "44100 Hz stereo", for the debug lines.
std::string Format(std::uint32_t rate, unsigned channels) {
    const std::string layout =
        channels == 1 ? "mono" : channels == 2 ? "stereo" : std::to_string(channels) + " channels";
    return std::to_string(rate) + " Hz " + layout;
}

// The pages of a file from a byte offset on, each with where it starts, found as the
// library's own reading finds them: bytes that are not a whole page with a good checksum
// are stepped over.
class PageWalk {
public:
    // Reads at most maxRead bytes (-1: to the end of the file).
    PageWalk(const std::string& path, std::int64_t from, std::int64_t maxRead)
        : m_file(std::fopen(path.c_str(), "rb")), m_at(from), m_maxRead(maxRead) {
        ogg_sync_init(&m_sync);
        if (m_file && fseeko(m_file, static_cast<off_t>(from), SEEK_SET) != 0) {
            std::fclose(m_file);
            m_file = nullptr;
        }
    }
    ~PageWalk() {
        ogg_sync_clear(&m_sync);
        if (m_file) std::fclose(m_file);
    }
    PageWalk(const PageWalk&) = delete;
    PageWalk& operator=(const PageWalk&) = delete;

    // The next page and where it starts; false at the end of the file or of what may be read.
    bool Next(ogg_page& page, std::int64_t& pageAt) {
        while (m_file) {
            const long step = ogg_sync_pageseek(&m_sync, &page);
            if (step < 0) {
                m_at += -step;
                continue;
            }
            if (step > 0) {
                pageAt = m_at;
                m_at += step;
                return true;
            }
            const bool mayRead = m_maxRead < 0 || m_read < m_maxRead;
            char* buffer = mayRead ? ogg_sync_buffer(&m_sync, 4096) : nullptr;
            const std::size_t got = buffer ? std::fread(buffer, 1, 4096, m_file) : 0;
            if (got == 0) return false;
            ogg_sync_wrote(&m_sync, static_cast<long>(got));
            m_read += static_cast<std::int64_t>(got);
        }
        return false;
    }

private:
    std::FILE* m_file;
    ogg_sync_state m_sync;
    std::int64_t m_at;
    std::int64_t m_read = 0;
    std::int64_t m_maxRead;
};

// The largest page there is: its header, 255 lacing values and 255 segments of 255 bytes.
const std::int64_t kLargestPage = 27 + 255 + 255 * 255;

// What the end of a file holds, told at its open: whether it ends early, on a damaged
// page, or whole with bytes after it, and whether the sound's own stream ended.
struct FileEnd {
    // Where the last whole page ends (-1: none found), and whether it is marked as its
    // stream's last.
    std::int64_t lastPageEnd = -1;
    bool lastPageEnds = false;
    // The sound's stream has its page marked last (also when none of its pages was found:
    // nothing to tell).
    bool soundEnded = true;
    // The bytes after the last whole page: none, the start of a page the file ends inside
    // (cut short), or bytes that are no page (a damaged page, or anything else).
    enum Tail { kNoTail, kCutPage, kNoPage } tail = kNoTail;
    std::int64_t tailBytes = 0;
};

std::int64_t FileSize(const std::string& path) {
    std::int64_t size = -1;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        if (fseeko(file, 0, SEEK_END) == 0) size = ftello(file);
        std::fclose(file);
    }
    return size;
}

// What a walk to the end of a file saw of each stream, by serial number: its last whole
// page's sequence number and the last granule position it gave (-1: none yet).
struct StreamTrail {
    long seq = -1;
    ogg_int64_t granule = -1;
};

// What the pages before a file's tail tell of it.
struct EndWalk {
    std::map<int, StreamTrail> trails;
    bool fromStart = false; // the walk began at the file's start: it saw every stream
    int soundSerial = 0;
};

// Whether a page header at the end of a file, whose page runs past the end, can be the
// start of a page the end cut off: its fields carry on from its stream's pages before it,
// and in the sound's stream past its headers the packets there, as its lacing values
// divide the bytes, begin as audio packets do (type bit 0). A header damaged where these
// show is the last page damaged, not a file cut short.
bool CouldBeCut(const unsigned char* head, std::size_t got, const EndWalk& walk) {
    if (got < 27) return true; // too little to tell
    const std::size_t segments = head[26];
    ogg_page page;
    page.header = const_cast<unsigned char*>(head);
    page.header_len = 27;
    page.body = nullptr;
    page.body_len = 0;
    if (head[5] & ~0x07u) return false; // no such flag
    const auto trail = walk.trails.find(ogg_page_serialno(&page));
    // A stream first met at the end begins there, unless the walk did not reach back far
    // enough to know.
    if (trail == walk.trails.end()) return ogg_page_bos(&page) || !walk.fromStart;
    if (ogg_page_bos(&page)) return false;
    if (static_cast<std::uint32_t>(ogg_page_pageno(&page)) != static_cast<std::uint32_t>(trail->second.seq + 1))
        return false;
    const ogg_int64_t granule = ogg_page_granulepos(&page);
    if (granule != -1 && granule < trail->second.granule) return false;
    // Vorbis header pages carry granule position 0 and the audio begins on a page of its
    // own: after a page with a later position every packet is an audio packet.
    if (trail->first != walk.soundSerial || trail->second.granule <= 0 || got < 27 + segments) return true;
    std::size_t at = 27 + segments;
    bool starts = !ogg_page_continued(&page);
    for (std::size_t i = 0; i < segments && at < got; ++i) {
        const unsigned lacing = head[27 + i];
        if (starts && lacing > 0 && (head[at] & 1) != 0) return false;
        at += lacing;
        starts = lacing < 255;
    }
    return true;
}

// What the tail of a file (tailBytes from `at` to the end) is: the start of a page cut off
// by the file's end, or bytes that are no page. The walk left them, so a page that fits in
// them failed its checksum: damaged, not cut; so is a page whose header cannot be the one
// that belongs there.
FileEnd::Tail TailKind(const std::string& path, std::int64_t at, std::int64_t tailBytes, const EndWalk& walk) {
    if (tailBytes <= 0) return FileEnd::kNoTail;
    // At most the largest page: a tail as long holds a whole page if it is one.
    std::vector<unsigned char> head(static_cast<std::size_t>(std::min(tailBytes, kLargestPage)));
    std::size_t got = 0;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        if (fseeko(file, static_cast<off_t>(at), SEEK_SET) == 0) got = std::fread(head.data(), 1, head.size(), file);
        std::fclose(file);
    }
    if (got == 0) return FileEnd::kNoPage;
    if (std::memcmp(head.data(), "OggS", std::min<std::size_t>(got, 4)) != 0) return FileEnd::kNoPage;
    if (got > 4 && head[4] != 0) return FileEnd::kNoPage; // the only stream structure version
    if (!CouldBeCut(head.data(), got, walk)) return FileEnd::kNoPage;
    if (got < 27) return FileEnd::kCutPage;
    const std::size_t segments = head[26];
    if (got < 27 + segments) return FileEnd::kCutPage;
    std::int64_t size = 27 + static_cast<std::int64_t>(segments);
    for (std::size_t i = 0; i < segments; ++i) size += head[27 + i];
    return size > tailBytes ? FileEnd::kCutPage : FileEnd::kNoPage;
}

// The first stretch read for a file's last pages: the largest page there is, twice, so the
// last whole page lies in it unless bytes that are no page follow it.
const std::int64_t kFirstEndWindow = 2 * kLargestPage;

// Reads the end of the file back to the last page of the sound's stream (serial): a
// stretch at the end, twice as long each time until a page of that stream lies in it (a
// whole file: the first one), or the whole file was read. Bytes after the last page
// (junk, a damaged page) are stepped over, as the decoder's own reading does.
FileEnd ReadFileEnd(const std::string& path, int serial) {
    FileEnd end;
    const std::int64_t size = FileSize(path);
    if (size < 0) return end; // nothing to tell: the open read it
    EndWalk seen;
    seen.soundSerial = serial;
    for (std::int64_t window = kFirstEndWindow;; window *= 2) {
        const std::int64_t from = std::max<std::int64_t>(0, size - window);
        PageWalk walk(path, from, -1);
        ogg_page page;
        std::int64_t pageAt = 0;
        bool soundFound = false;
        seen.trails.clear();
        seen.fromStart = from == 0;
        while (walk.Next(page, pageAt)) {
            end.lastPageEnd = pageAt + page.header_len + page.body_len;
            end.lastPageEnds = ogg_page_eos(&page) != 0;
            StreamTrail& trail = seen.trails[ogg_page_serialno(&page)];
            trail.seq = ogg_page_pageno(&page);
            if (ogg_page_granulepos(&page) != -1) trail.granule = ogg_page_granulepos(&page);
            if (ogg_page_serialno(&page) != serial) continue;
            soundFound = true;
            end.soundEnded = ogg_page_eos(&page) != 0;
        }
        if (soundFound || from == 0) break;
    }
    if (end.lastPageEnd < 0) return end;
    end.tailBytes = size - end.lastPageEnd;
    end.tail = TailKind(path, end.lastPageEnd, end.tailBytes, seen);
    return end;
}

// The lines for the end of a file: at most one about the file's end, and one about the
// sound's when its stream lacks its last page while another stream's ends the file (the
// pictures of a video whole, its sound track not).
void ReportFileEnd(const std::string& path, const FileEnd& end) {
    if (end.lastPageEnd < 0) return;
    if (end.tail == FileEnd::kCutPage || (end.tail == FileEnd::kNoTail && !end.lastPageEnds)) {
        platform::ReportAsset("OggClipSource: %s: the file does not end with a stream's last page; cut short, it "
                              "plays as far as it goes",
                              path.c_str());
    } else if (end.tail == FileEnd::kNoPage && end.lastPageEnds && end.soundEnded) {
        // Not the sound's, and not where any of its pages belongs: the file is whole.
        platform::ReportAsset("OggClipSource: %s: %lld bytes after the last page are no page; passed over",
                              path.c_str(), static_cast<long long>(end.tailBytes));
    } else if (end.tail == FileEnd::kNoPage) {
        platform::ReportAsset(
            "OggClipSource: %s: the last page is damaged (%lld bytes at the end are no whole page); it plays as far "
            "as it goes",
            path.c_str(), static_cast<long long>(end.tailBytes));
    }
    if (!end.soundEnded && end.lastPageEnds)
        platform::ReportAsset(
            "OggClipSource: %s: the sound track's end is lost: its stream has no last page; it plays as far as it goes",
            path.c_str());
}

// The headers of the first stream of this serial number whose first page starts in
// [from, before); nothing found: bos -1. Reads at most kHeaderScanBytes from `from`.
StreamHeaders FindStreamHeaders(const std::string& path, std::int64_t from, std::int64_t before, int serial) {
    StreamHeaders found;
    PageWalk walk(path, from, kHeaderScanBytes);
    ogg_stream_state stream;
    bool streamOpen = false;
    int packets = 0;
    bool done = false;
    ogg_page page;
    std::int64_t pageAt = 0;
    while (!done && walk.Next(page, pageAt)) {
        if (ogg_page_serialno(&page) != serial) continue;
        if (!streamOpen) {
            if (pageAt >= before) break;
            if (!ogg_page_bos(&page)) continue;
            ogg_stream_init(&stream, serial);
            streamOpen = true;
            found.bos = pageAt;
        } else if (ogg_page_bos(&page)) {
            break; // begun again before its headers were whole
        }
        if (ogg_stream_pagein(&stream, &page) != 0) break;
        ogg_packet packet;
        int result;
        while (!done && (result = ogg_stream_packetout(&stream, &packet)) != 0) {
            if (result < 0) {
                done = true; // a hole among the headers: not whole
                break;
            }
            std::vector<unsigned char> bytes(packet.packet, packet.packet + packet.bytes);
            if (packets == 0) found.id.swap(bytes);
            if (packets == 2) {
                found.setup.swap(bytes);
                found.complete = true;
                done = true;
            }
            ++packets;
        }
    }
    if (streamOpen) ogg_stream_clear(&stream);
    return found;
}

// Whether a page of this serial number with a granule position starts in [from, before).
bool PositionedPageIn(const std::string& path, std::int64_t from, std::int64_t before, int serial) {
    PageWalk walk(path, from, -1);
    ogg_page page;
    std::int64_t pageAt = 0;
    while (walk.Next(page, pageAt) && pageAt < before)
        if (ogg_page_serialno(&page) == serial && ogg_page_granulepos(&page) != -1) return true;
    return false;
}

} // namespace

struct OggClipSource::Decoder {
    OggVorbis_File file;
};

OggClipSource::OggClipSource() : m_buffer(kReadSamples) {}

std::unique_ptr<OggClipSource> OggClipSource::Refuse(const std::string& path, const char* fault) {
    platform::ReportAsset("CAudioKiv::StartAudio: cannot play %s: %s", path.c_str(), fault);
    return nullptr;
}

std::unique_ptr<OggClipSource> OggClipSource::Open(const std::string& path, Start start) {
    std::unique_ptr<OggClipSource> source(new OggClipSource());
    source->m_path = path;
    const int opened = source->OpenSeekable();
    if (opened != 0) return Refuse(path, Fault(opened));
    if (!source->UseSection(-1)) return Refuse(path, "has no usable stream description");
    // A file of headers alone, or of packets that do not decode, would start and end at
    // once without a sound. The seekable reading finds nothing in some multiplexed files
    // that read well front to back: those are opened again that way (a new decoder, so
    // no second read follows a failed one).
    if (!source->Refill() &&
        (!source->OpenStreamOnly() || !source->UseSection(-1) || !source->Refill()))
        return Refuse(path, "holds no audio that decodes");
    if (!source->m_streamOnly && !source->m_startSeekable)
        platform::ReportAsset(
            "OggClipSource: %s: no page of the sound before its last says where it is (pages lost); "
            "opened again to rewind",
            path.c_str());
    // The sound's stream is the last link's Vorbis stream (read front to back: the one read).
    OggVorbis_File& file = source->m_decoder->file;
    ReportFileEnd(path, ReadFileEnd(path, static_cast<int>(ov_serialnumber(&file, ov_streams(&file) - 1))));
    if (start == kByGranule) source->m_leadIn = source->m_leadInLeft = FirstSamplePosition(path);
    return source;
}

int OggClipSource::OpenSeekable() {
    if (m_decoder) ov_clear(&m_decoder->file);
    m_decoder.reset(new Decoder());
    m_section = -1;
    ResetReading();
    const int opened = ov_fopen(m_path.c_str(), &m_decoder->file);
    if (opened != 0) {
        // ov_fopen leaves nothing to clear on failure.
        m_decoder.reset();
        return opened;
    }
    OggVorbis_File& file = m_decoder->file;
    m_startSeekable = StartSeekable();
    // The seekable open of a chain can leave the reading past a first link whose audio
    // sits on one page; the chain is read from its start.
    const long links = ov_streams(&file);
    if (links > 1 && m_startSeekable) ov_pcm_seek(&file, 0);
    m_rateMayChange = false;
    for (long link = 1; link < links; ++link) {
        const vorbis_info* first = ov_info(&file, 0);
        const vorbis_info* info = ov_info(&file, static_cast<int>(link));
        if (first && info && info->rate != first->rate) m_rateMayChange = true;
    }
    return 0;
}

bool OggClipSource::StartSeekable() const {
    const OggVorbis_File& file = m_decoder->file;
    if (!file.seekable || file.links < 1 || !file.offsets || !file.dataoffsets || !file.serialnos || !file.pcmlengths)
        return false;
    // The link the library's seek to sample 0 looks in: the last one whose links before
    // it are all empty (its sums wrap as the library's do).
    std::uint64_t total = 0;
    for (int link = 0; link < file.links; ++link) total += static_cast<std::uint64_t>(file.pcmlengths[link * 2 + 1]);
    int link = file.links - 1;
    for (; link > 0; --link) {
        total -= static_cast<std::uint64_t>(file.pcmlengths[link * 2 + 1]);
        if (static_cast<std::int64_t>(total) <= 0) break;
    }
    // The seek bisects the link's pages after its headers up to its last page for one
    // with a granule position. Finding none, the library goes on with the last page it
    // read, from bytes its reading has since overwritten: a page whose segment table and
    // body disagree, on which libogg copies a negative size. With no pages there it takes
    // the link's last page afresh.
    const std::int64_t from = file.dataoffsets[link];
    const std::int64_t before = file.offsets[link + 1];
    if (from >= before) return true;
    return PositionedPageIn(m_path, from, before, static_cast<int>(file.serialnos[link]));
}

bool OggClipSource::OpenStreamOnly() {
    if (m_decoder) ov_clear(&m_decoder->file);
    m_decoder.reset(new Decoder());
    m_section = -1;
    ResetReading();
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
            // On to the first sound page with a position, or the file's end: a start said
            // only after megabytes of pictures (its first pages lost) is still the start.
            char* buffer = ogg_sync_buffer(&scan.sync, 4096);
            const std::size_t got = buffer ? std::fread(buffer, 1, 4096, scan.file) : 0;
            if (got == 0) return 0;
            ogg_sync_wrote(&scan.sync, static_cast<long>(got));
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
                platform::ReportAsset(
                    "CAudioKiv::StartAudio: %s: the sound claims to start after %llu samples; played at once",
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

bool OggClipSource::BeginLink(int section) {
    const std::uint32_t rate = m_rate;
    if (!UseSection(section)) return false;
    if (rate > 0) m_linkStartMs += m_linkFrames * 1000u / rate;
    m_linkFrames = 0;
    m_linkLeadIn = 0;
    m_linkPlaced = false;
    m_linkDamaged = false;
    m_joined = false;
    m_partCounted = false;
    m_partHoled = false;
    m_dropLap = false;
    return true;
}

void OggClipSource::BeginPart() {
    m_joined = true;
    m_linkDamaged = false;
    // Its first packet laps the last block of the part before.
    m_dropLap = true;
    // The part starts at its position 0; the decoder's count runs on from the part before
    // until a packet's position reaches it, so the part's own is counted until then.
    m_linkPlaced = m_positionKnown = true;
    m_position = LinePosition(0);
    m_partCounted = true;
    m_partHoled = false;
    // libogg keeps the last-page mark once set: the new part's own last page sets it again.
    m_decoder->file.os.e_o_s = 0;
}

std::int64_t OggClipSource::LinePosition(std::int64_t granule) const {
    const OggVorbis_File& file = m_decoder->file;
    if (!file.seekable || !file.pcmlengths || m_section <= 0 || m_section >= file.links) return granule;
    // The library counts a later link's positions from its first, after the links before
    // (unsigned: damaged positions may lie anywhere).
    std::uint64_t position = static_cast<std::uint64_t>(granule);
    position -= static_cast<std::uint64_t>(file.pcmlengths[m_section * 2]);
    for (int link = 0; link < m_section; ++link) position += static_cast<std::uint64_t>(file.pcmlengths[link * 2 + 1]);
    return static_cast<std::int64_t>(position);
}

bool OggClipSource::DecoderPlaced() const {
    // libvorbis holds the decoder's granule position at -1 from the start of a link, a
    // seek or a hole until a packet brings one, from which vorbisfile then sets the
    // position it reports.
    const OggVorbis_File& file = m_decoder->file;
    return file.ready_state == INITSET && file.vd.granulepos != -1;
}

bool OggClipSource::PartPlaced() const {
    // Only the last page's packet brings a position once the part's last page is read, and
    // vorbisfile does not take that one for its count.
    return DecoderPlaced() && m_decoder->file.os.e_o_s == 0;
}

std::uint64_t OggClipSource::PlayedMs(std::uint64_t moreFrames) const {
    return m_rate > 0 ? m_linkStartMs + (m_linkFrames + moreFrames) * 1000u / m_rate : m_linkStartMs;
}

void OggClipSource::ReportShift(std::uint64_t moved, bool ahead, bool gap, std::uint64_t atMs) {
    if (m_reports >= kMaxReports || m_rate == 0) return;
    ++m_reports;
    const std::uint64_t movedMs = FramesToMs(moved, m_rate);
    if (gap) {
        platform::ReportAsset("OggClipSource: %s: %llu ms of sound lost at %llu ms; silence in its place",
                              m_path.c_str(), static_cast<unsigned long long>(movedMs),
                              static_cast<unsigned long long>(atMs));
    } else {
        platform::ReportAsset("OggClipSource: %s: the sound's positions %s by %llu ms at %llu ms; played on as it is",
                              m_path.c_str(), ahead ? "jump" : "go back", static_cast<unsigned long long>(movedMs),
                              static_cast<unsigned long long>(atMs));
    }
}

std::uint64_t OggClipSource::PlaceRead(std::size_t frames, bool placed, std::uint64_t atMs, bool afterHole,
                                       std::uint64_t lapFrames) {
    const ogg_int64_t tell = ov_pcm_tell(&m_decoder->file);
    if (tell < 0) {
        m_positionKnown = false;
        return 0;
    }
    // Where the decoder puts the first frame of this read: where the last read ended,
    // unless a packet with a granule position came in between.
    const std::int64_t first = static_cast<std::int64_t>(tell) - static_cast<std::int64_t>(frames);
    if (m_partCounted) {
        // The decoder's count is the part before's until a position reaches it.
        if (!PartPlaced()) {
            m_position += static_cast<std::int64_t>(frames);
            return 0;
        }
        m_partCounted = false;
        if (!m_partHoled) {
            // Nothing lost: a part whose positions start late plays at once, as a link does.
            m_position = static_cast<std::int64_t>(tell);
            return 0;
        }
    }
    const bool judged = placed && m_positionKnown && first != m_position;
    const std::int64_t previous = m_position;
    m_position = static_cast<std::int64_t>(tell);
    m_positionKnown = true;
    if (!judged) return 0;
    const bool ahead = first > previous;
    // Damaged positions may lie anywhere in 64 bits: the distance is taken unsigned.
    const std::uint64_t moved = ahead ? static_cast<std::uint64_t>(first) - static_cast<std::uint64_t>(previous)
                                      : static_cast<std::uint64_t>(previous) - static_cast<std::uint64_t>(first);
    if (!ahead && afterHole) {
        // Packets of another stream under this serial number (its headers lost with the
        // pages): the decoder would make noise of them.
        m_stopped = true;
        if (m_reports < kMaxReports && m_rate > 0) {
            ++m_reports;
            platform::ReportAsset(
                "OggClipSource: %s: the sound's positions go back by %llu ms at %llu ms after a lost "
                "page: not the stream its headers describe; the clip ends there",
                m_path.c_str(), static_cast<unsigned long long>(FramesToMs(moved, m_rate)),
                static_cast<unsigned long long>(atMs));
        }
        return 0;
    }
    const bool gap = ahead && moved <= static_cast<std::uint64_t>(m_rate) * kMaxGapSeconds;
    if (!gap) m_linkDamaged = true;
    // The line gives the whole span that goes silent: the packet after a hole too.
    ReportShift(gap ? moved + lapFrames : moved, ahead, gap, atMs);
    return gap ? moved : 0;
}

void OggClipSource::EndLink(bool hole, std::uint64_t holeMs, std::uint64_t lapFrames, bool fileEnd) {
    if (m_linkDamaged || m_section < 0 || m_rate == 0 || m_channels == 0) return;
    const OggVorbis_File& file = m_decoder->file;
    if (m_joined) {
        // The link's length by its positions is its parts' together: its last part ends at
        // its last page's position, which the decoder holds at the file's end (at a new link
        // it is cleared; the link's last position is then as the open found it).
        std::int64_t end = -1;
        if (fileEnd && file.os.e_o_s && DecoderPlaced())
            end = LinePosition(file.vd.granulepos);
        else if (!fileEnd && file.seekable && file.pcmlengths && m_section < file.links)
            end = LinePosition(file.pcmlengths[m_section * 2] + file.pcmlengths[m_section * 2 + 1]);
        EndPart(end, hole, holeMs, lapFrames);
        return;
    }
    // The decoder does not take the last page's position for its own, so a page lost just
    // before it shows here only: the link came out shorter than its positions say.
    const ogg_int64_t total = ov_pcm_total(&m_decoder->file, m_section);
    if (total < 0) return; // read front to back: not known
    const std::uint64_t buffered = m_bufferSamples / m_channels;
    const std::uint64_t produced = m_linkFrames - m_linkLeadIn + buffered;
    if (static_cast<std::uint64_t>(total) <= produced) return;
    FillEnd(static_cast<std::uint64_t>(total) - produced, hole, holeMs, lapFrames);
}

void OggClipSource::EndPart(std::int64_t end, bool hole, std::uint64_t holeMs, std::uint64_t lapFrames) {
    if (end < 0 || m_linkDamaged || !m_linkPlaced || !m_positionKnown || end <= m_position) return;
    if (m_rate == 0 || m_channels == 0) return;
    FillEnd(static_cast<std::uint64_t>(end) - static_cast<std::uint64_t>(m_position), hole, holeMs, lapFrames);
    // Filled up to there: not again at the next read's end.
    m_position = end;
}

void OggClipSource::FillEnd(std::uint64_t lost, bool hole, std::uint64_t holeMs, std::uint64_t lapFrames) {
    const std::uint64_t buffered = m_bufferSamples / m_channels;
    // After a hole the frames buffered are all from after it (read ahead to here): the
    // silence goes before them, so the last page's sound ends where its position says.
    const bool atHole = hole && buffered > 0;
    const bool gap = lost <= static_cast<std::uint64_t>(m_rate) * kMaxGapSeconds;
    // At the hole the packet after it goes silent with the lost frames: the line gives
    // the whole silent span.
    ReportShift(atHole && gap ? lost + lapFrames : lost, true, gap, atHole ? holeMs : PlayedMs(buffered));
    if (!gap) {
        // Damage, played on as it is: said once, not again at the next read's end.
        m_linkDamaged = true;
        return;
    }
    if (atHole)
        m_silenceLeft = lost;
    else
        m_tailSilence = lost;
}

void OggClipSource::HoldNextLink(int section, std::size_t samples) {
    const vorbis_info* info = ov_info(&m_decoder->file, section);
    if (info == nullptr || info->channels < 1) return;
    // The link before is over: the position is the decoder's again.
    m_partCounted = false;
    samples -= samples % static_cast<std::size_t>(info->channels);
    if (m_held.size() < samples) m_held.resize(samples);
    std::memcpy(m_held.data(), m_buffer.data() + m_bufferSamples, samples * sizeof(short));
    m_heldSamples = samples;
    m_heldSection = section;
    m_heldPlaced = DecoderPlaced();
    PlaceRead(samples / static_cast<std::size_t>(info->channels), false, 0);
}

OggClipSource::ReadMark OggClipSource::Mark() {
    OggVorbis_File& file = m_decoder->file;
    ReadMark mark;
    mark.offset = ov_raw_tell(&file);
    mark.serial = file.current_serialno;
    mark.link = file.current_link;
    mark.nextPage = file.os.pageno;
    mark.ended = file.os.e_o_s != 0;
    return mark;
}

OggClipSource::Restart OggClipSource::StreamRestart(const ReadMark& before, std::string& said) {
    OggVorbis_File& file = m_decoder->file;
    const std::int64_t after = ov_raw_tell(&file);
    if (before.offset < 0 || after <= before.offset) return kNoRestart;
    const int serial = static_cast<int>(ov_serialnumber(&file, -1));
    // Joining files that share a serial number resets the page count: a hole, on the page
    // that begins the second file. A stream's pages count up and end with one marked last,
    // so a page after that mark, or one numbered below the page due, begins another stream
    // even when its first pages were lost.
    const bool renumbered = before.serial == file.current_serialno && before.link == file.current_link &&
                            (before.ended || file.os.pageno <= before.nextPage);
    const StreamHeaders again =
        FindStreamHeaders(m_path, std::max(before.offset, after - kHeaderScanBytes), after, serial);
    if (again.bos < 0 && !renumbered) return kNoRestart;
    if (again.bos < 0) {
        // Nothing says how its packets decode.
        said = " with its first page lost; the clip ends there";
        return kEndsHere;
    }
    std::int64_t linkStart = 0;
    if (file.seekable && file.offsets && m_section >= 0 && m_section < file.links) linkStart = file.offsets[m_section];
    const StreamHeaders own = FindStreamHeaders(m_path, linkStart, again.bos + 1, serial);
    if (own.bos < 0 || own.bos == again.bos) return kNoRestart;
    const bool same = again.SameDecoding(own);
    if (!again.complete) {
        said = " with its codebooks lost; the clip ends there";
    } else if (same) {
        said = "; played on as a new part";
    } else {
        const std::string was = Format(own.Rate(), own.Channels());
        const std::string now = Format(again.Rate(), again.Channels());
        const std::string change = now == was ? "other codebooks at " + now : now + " after " + was;
        said = " with other headers (" + change + "); the clip ends there";
    }
    return same ? kSameHeaders : kEndsHere;
}

bool OggClipSource::Refill() {
    m_bufferSamples = 0;
    m_bufferPosition = 0;
    if (!m_decoder || m_stopped) return false;
    if (m_heldSamples > 0) {
        m_buffer.swap(m_held);
        m_bufferSamples = m_heldSamples;
        m_heldSamples = 0;
        if (!BeginLink(m_heldSection)) return false;
        m_linkPlaced = m_heldPlaced;
        return true;
    }
    // After a hole in a placed link, what follows is read ahead until a position says how
    // much was lost, so the silence goes where the sound went missing.
    bool hole = false;
    bool lapped = false; // the next frames lap a block from before a hole with one after it
    std::uint64_t holeMs = 0;
    std::uint64_t lapFrames = 0; // the frames silenced after the hole
    for (int empty = 0; empty < kMaxEmptyReads;) {
        if (m_buffer.size() < m_bufferSamples + kReadSamples) m_buffer.resize(m_bufferSamples + kReadSamples);
        const bool placed = m_linkPlaced;
        int section = 0;
        char* into = reinterpret_cast<char*>(m_buffer.data() + m_bufferSamples);
        const ReadMark before = Mark();
        const long bytes = ov_read(&m_decoder->file, into, static_cast<int>(kReadSamples * sizeof(short)),
                                   0 /* little endian */, 2, 1, &section);
        if (bytes == OV_HOLE) {
            ++empty;
            std::string said;
            const Restart restart = StreamRestart(before, said);
            if (restart != kNoRestart) {
                // The part before ends where its last page's position says, which the
                // decoder holds once that page's packets are read.
                const OggVorbis_File& file = m_decoder->file;
                EndPart(before.ended && DecoderPlaced() ? LinePosition(file.vd.granulepos) : -1, hole, holeMs,
                        lapFrames);
                if (m_reports < kMaxReports) {
                    // Where the new stream begins: after what is buffered and the silence
                    // for what the part before lacks.
                    ++m_reports;
                    const std::uint64_t pending =
                        (m_channels ? m_bufferSamples / m_channels : 0) + m_silenceLeft + m_tailSilence;
                    platform::ReportAsset(
                        "OggClipSource: %s: the stream begins again at %llu ms under the same serial "
                        "number%s",
                        m_path.c_str(), static_cast<unsigned long long>(PlayedMs(pending)), said.c_str());
                }
                if (restart == kEndsHere) {
                    m_stopped = true;
                    break;
                }
                BeginPart();
                hole = lapped = false;
                lapFrames = 0;
                // What the part before lacks goes before the new part's frames.
                if (m_bufferSamples > 0 || m_silenceLeft > 0 || m_tailSilence > 0) return true;
                continue;
            }
            if (placed && m_positionKnown) {
                if (!hole) holeMs = PlayedMs();
                hole = true;
                lapped = true;
                if (m_partCounted) m_partHoled = true;
            }
            continue;
        }
        if (bytes == 0) EndLink(hole, holeMs, lapFrames, true);
        if (bytes <= 0) break;
        std::size_t samples = static_cast<std::size_t>(bytes) / sizeof(short);
        if (section != m_section && m_section >= 0) {
            // The link before is over: what it lacks comes first, and what was read of the
            // next one (chained streams may change rate and channel count) waits for it.
            EndLink(hole, holeMs, lapFrames, false);
            if (m_bufferSamples > 0 || m_silenceLeft > 0 || m_tailSilence > 0) {
                HoldNextLink(section, samples);
                return true;
            }
        }
        const bool newLink = section != m_section;
        if (newLink) {
            // A hole at the end of a link loses nothing the next link's positions can say.
            if (!BeginLink(section)) return false;
            hole = lapped = false;
            lapFrames = 0;
        }
        if (DecoderPlaced()) m_linkPlaced = true;
        samples -= samples % m_channels;
        if (samples == 0) {
            ++empty;
            continue;
        }
        empty = 0;
        if (m_dropLap) {
            // The first packet of a stream begun again laps the last block of the one
            // before (or, after a hole, of a block before that): a decoder fresh at the join
            // gives nothing for it, so neither do we.
            m_dropLap = false;
            lapped = false;
            continue;
        }
        // The first packet after a hole overlaps the last one before it, two blocks that
        // were never neighbours: not sound, so it goes silent with what was lost.
        if (lapped) {
            std::memset(m_buffer.data() + m_bufferSamples, 0, samples * sizeof(short));
            if (lapFrames == 0) lapFrames = samples / m_channels;
        }
        lapped = false;
        const std::uint64_t lost =
            PlaceRead(samples / m_channels, placed && !newLink, hole ? holeMs : PlayedMs(), hole, lapFrames);
        if (m_stopped) {
            // Everything read since the hole is of that other stream.
            m_bufferSamples = 0;
            break;
        }
        m_bufferSamples += samples;
        if (lost > 0) {
            // At the hole, before all read since; without one, before this read.
            m_silenceLeft = lost;
            return true;
        }
        if (!hole || m_bufferSamples >= kMaxReadAheadSamples) return true;
    }
    return m_bufferSamples > 0 || m_silenceLeft > 0 || m_tailSilence > 0;
}

bool OggClipSource::Next(std::int32_t& left, std::int32_t& right) {
    if (m_ended) return false;
    if (m_leadInLeft > 0) {
        --m_leadInLeft;
        ++m_linkFrames;
        ++m_linkLeadIn;
        left = right = 0;
        return true;
    }
    while (m_silenceLeft == 0 && m_bufferPosition >= m_bufferSamples) {
        if (m_tailSilence > 0) {
            --m_tailSilence;
            ++m_linkFrames;
            left = right = 0;
            return true;
        }
        if (!Refill()) {
            m_ended = true;
            return false;
        }
    }
    ++m_linkFrames;
    if (m_silenceLeft > 0) {
        --m_silenceLeft;
        left = right = 0;
        return true;
    }
    const short* frame = m_buffer.data() + m_bufferPosition;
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

void OggClipSource::ResetReading() {
    m_bufferSamples = 0;
    m_bufferPosition = 0;
    m_silenceLeft = 0;
    m_tailSilence = 0;
    m_heldSamples = 0;
    m_positionKnown = false;
    m_linkPlaced = false;
    m_linkFrames = 0;
    m_linkStartMs = 0;
    m_linkLeadIn = 0;
    m_linkDamaged = false;
    m_joined = false;
    m_partCounted = false;
    m_partHoled = false;
    m_dropLap = false;
    m_stopped = false;
}

bool OggClipSource::Rewind() {
    if (m_streamOnly) {
        if (!OpenStreamOnly() || !UseSection(-1)) return false;
    } else if (!m_startSeekable) {
        // The seek would go on with a page read from overwritten bytes.
        if (OpenSeekable() != 0 || !UseSection(-1)) return false;
    } else if (!m_decoder || ov_pcm_seek(&m_decoder->file, 0) != 0 || !UseSection(-1)) {
        return false;
    }
    ResetReading();
    m_ended = false;
    m_leadInLeft = m_leadIn;
    return true;
}

} // namespace audio
} // namespace platform
