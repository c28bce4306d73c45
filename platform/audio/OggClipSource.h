#ifndef PLATFORM_OGGCLIPSOURCE_H
#define PLATFORM_OGGCLIPSOURCE_H

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/ClipSource.h"

namespace platform {
namespace audio {

// An Ogg Vorbis file decoded as it plays (libvorbisfile). Files of more than two channels
// are down-mixed to stereo by the Vorbis channel order (centre to both sides, surrounds
// to their side, the low-frequency channel left out).
//
// A chained file (logical streams one after another, as joining files gives) is played
// link after link, each at its own rate and channel count; Rate() follows the link being
// read.
//
// A page lost to damage (a bad checksum, or a page missing) takes its packets with it;
// the decoder would play straight on, early by what was lost. The samples after it are
// placed by the stream's granule positions instead: silence for the lost frames before
// them, with a debug line naming the file. A jump of more than kMaxGapSeconds, or
// positions that go back, are damage, not a gap: played on as they are, with a line.
// Until a link's first position is read nothing can be told lost (a missing first page
// looks like a late start). The page before a link's last is the exception the decoder
// leaves: the last page's position is not taken as the decoder's, so what is lost there
// shows only as a link shorter than its length by its positions (ov_pcm_total); the
// silence goes in at the hole, so the last page keeps its time and the next link starts
// on time.
//
// Files joined end to end with one serial number (against the Ogg rules) read as one
// stream whose headers come again in the middle. With the same headers the sound after
// them is played on as a new part; with other ones (rate, channels or codebooks), or with
// the new stream's first page or codebooks lost, the decoder would make noise of it, so
// the clip ends there, with a line. So it does where the positions go back after a hole:
// the packets are not those of the stream whose headers are in force. A part starts at
// its position 0, so a page lost inside it, its first sound page too, is filled as in a
// plain file; each part ends where its last page's position says.
//
// A file whose seekable reading yields nothing (the library's seekable open reads no
// audio from a multiplexed file whose whole Vorbis stream sits on one page) is read again
// front to back without seeking; a rewind then opens it anew. So does a rewind of a file
// whose seek to its start would find no page with a position before the sound's last
// (pages lost), with a line.
class OggClipSource : public ClipSource {
public:
    // Where the first sample goes: at once, or where the stream's granule positions put
    // it (a sound track that starts after its video's start), silence coming first.
    enum Start { kAtOnce, kByGranule };
    // Null, with a debug line naming the file and the fault, when the file cannot be
    // opened, is not Ogg Vorbis, or holds no audio that decodes. A file cut short (it ends
    // inside a page, or its last whole page ends no stream), one whose last page is
    // damaged, one whose sound's stream lacks its last page while another stream's ends the
    // file (a video's sound track), and one with bytes that are no page after its last,
    // open with a line saying which, and play as far as they go.
    static std::unique_ptr<OggClipSource> Open(const std::string& path, Start start = kAtOnce);
    ~OggClipSource() override;

    // Frames of silence before the first sample (kByGranule).
    std::uint64_t LeadIn() const { return m_leadIn; }
    // Where the first sample of the file's first Vorbis stream lies, in samples, by the
    // granule position of its first page that ends a packet, however far into the file
    // (a large video may hold megabytes of pictures before it when sound pages are lost);
    // 0 when the file does not say or claims a start past kMaxLeadInSeconds.
    static std::uint64_t FirstSamplePosition(const std::string& path);
    static const std::uint32_t kMaxLeadInSeconds = 600;

    static const std::uint32_t kMaxGapSeconds = 10;

    std::uint32_t Rate() const override { return m_rate; }
    // True for a chain whose links differ in rate, or a file read front to back, whose
    // links are not known ahead.
    bool RateMayChange() const override { return m_rateMayChange; }
    bool Next(std::int32_t& left, std::int32_t& right) override;
    bool Rewind() override;

private:
    struct Decoder;
    OggClipSource();
    static std::unique_ptr<OggClipSource> Refuse(const std::string& path, const char* fault);
    // Opens the file for seekable reading; 0, or the library's fault.
    int OpenSeekable();
    // Whether the library's seek to the first sample finds a page to start from.
    bool StartSeekable() const;
    // Opens the file for reading front to back only (no seek callback).
    bool OpenStreamOnly();
    // Decodes the next frames to hand out (after a hole, on to where the positions say
    // how much was lost); false at the end.
    bool Refill();
    // Takes the rate and channel layout of the section being read.
    bool UseSection(int section);
    // UseSection for the link whose frames come next, on the clip's time line.
    bool BeginLink(int section);
    // At the end of the link being read (fileEnd: the file's, else a new link's start):
    // when it came out shorter than its positions say, silence for the rest, at the hole
    // the frames buffered follow (hole) or else after them. lapFrames: the frames silenced
    // after the hole, for the line.
    void EndLink(bool hole, std::uint64_t holeMs, std::uint64_t lapFrames, bool fileEnd);
    // The same for a part of a joined link, which ends at the position end (on the
    // decoder's position line; -1: not known) where the decoder stands at m_position.
    void EndPart(std::int64_t end, bool hole, std::uint64_t holeMs, std::uint64_t lapFrames);
    // Silence for lost frames missing at a link's or part's end, with the line.
    void FillEnd(std::uint64_t lost, bool hole, std::uint64_t holeMs, std::uint64_t lapFrames);
    // Starts the part of a stream begun again under its serial number with its headers.
    void BeginPart();
    // A granule position of the link being read on the decoder's position line (ov_pcm_tell).
    std::int64_t LinePosition(std::int64_t granule) const;
    // Moves the frames just read, of the link that begins with them, aside until the
    // frames before them are handed out.
    void HoldNextLink(int section, std::size_t samples);
    // Where the reading stood before a read: the byte, the stream, and its next page due.
    struct ReadMark {
        std::int64_t offset;
        long serial;
        int link;
        long nextPage;
        bool ended; // the stream's last page was read
    };
    ReadMark Mark();
    // What a hole met by the read that began at before is: a stream beginning again under
    // the serial number being read, with the headers it had, or with others or headers
    // lost (the clip ends there). said: how the line about it ends.
    enum Restart { kNoRestart, kSameHeaders, kEndsHere };
    Restart StreamRestart(const ReadMark& before, std::string& said);
    // Whether the decoder knows its position by a granule position it read.
    bool DecoderPlaced() const;
    // Whether the position the decoder reports is one a packet of the part brought.
    bool PartPlaced() const;
    // Checks the decoder's position after a read of frames against where the frames
    // before them ended; returns the frames of silence the positions say were lost before
    // them (0 when none, or when the read cannot be judged: !placed). atMs is where the
    // silence would go, and lapFrames the frames silenced after a hole, for the debug
    // line. Positions that go back after a hole stop the clip (m_stopped).
    std::uint64_t PlaceRead(std::size_t frames, bool placed, std::uint64_t atMs, bool afterHole = false,
                            std::uint64_t lapFrames = 0);
    // Milliseconds of the clip handed out so far, and with frames more of the link.
    std::uint64_t PlayedMs(std::uint64_t moreFrames = 0) const;
    // The debug line of positions that move by moved frames at atMs: a gap filled with
    // silence (moved: the frames that go silent), or damage played on as it is.
    void ReportShift(std::uint64_t moved, bool ahead, bool gap, std::uint64_t atMs);
    void ResetReading();

    std::unique_ptr<Decoder> m_decoder;
    std::uint32_t m_rate = 0;
    unsigned m_channels = 0;
    int m_section = -1;
    // Left and right weights (1/256) of each channel for the down-mix.
    int m_leftWeight[8] = {};
    int m_rightWeight[8] = {};
    // Decoded samples waiting to be handed out, after m_silenceLeft frames of silence.
    std::vector<short> m_buffer;
    std::size_t m_bufferSamples = 0;
    std::size_t m_bufferPosition = 0;
    std::uint64_t m_silenceLeft = 0;
    // Silence after them: what a link lacks at its end where no hole says where it went.
    std::uint64_t m_tailSilence = 0;
    // Samples read ahead past the end of a link, and the link they belong to.
    std::vector<short> m_held;
    std::size_t m_heldSamples = 0;
    int m_heldSection = -1;
    bool m_heldPlaced = false;
    // The decoder's position (ov_pcm_tell) after the last read, once a read set it.
    bool m_positionKnown = false;
    std::int64_t m_position = 0;
    // A granule position was read in the current link: from then on a position that
    // differs from the count is a gap (or damage), not where the link starts.
    bool m_linkPlaced = false;
    // The clip's time line: frames handed out of the current link, and where it began.
    std::uint64_t m_linkFrames = 0;
    std::uint64_t m_linkStartMs = 0;
    // Frames of the lead-in among m_linkFrames: not the link's own.
    std::uint64_t m_linkLeadIn = 0;
    // The positions of the link (or of its part being read) were found damaged: its length
    // by them says nothing of what is missing.
    bool m_linkDamaged = false;
    // The link holds a stream begun again under its serial number (parts): its length by
    // the library is not the part's.
    bool m_joined = false;
    // m_position counts the frames from the part's start (no position of its own read
    // yet), and a page of the part was lost since: its first position tells what.
    bool m_partCounted = false;
    bool m_partHoled = false;
    // The next packet, the new part's first, laps a block of the part before.
    bool m_dropLap = false;
    // A stream begun again with other or lost headers, or positions gone back after a
    // hole: nothing more is read until a rewind.
    bool m_stopped = false;
    unsigned m_reports = 0;
    bool m_ended = false;
    std::string m_path;
    bool m_streamOnly = false;
    // False: a rewind opens the file again instead of seeking.
    bool m_startSeekable = true;
    bool m_rateMayChange = false;
    std::uint64_t m_leadIn = 0;
    std::uint64_t m_leadInLeft = 0;
};

} // namespace audio
} // namespace platform

#endif
