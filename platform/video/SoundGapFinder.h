#ifndef PLATFORM_SOUNDGAPFINDER_H
#define PLATFORM_SOUNDGAPFINDER_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace platform {
namespace video {

// A stretch of a sound track whose packets were lost (a damaged or missing page): where
// it lies on the sound's time line and how long it is, in samples at the track's rate.
struct SoundGap {
    std::uint64_t at = 0;
    std::uint64_t length = 0;
};

// Finds where the first Vorbis stream of an Ogg file lost sound, by its granule positions,
// reading the pages as far as it is asked to. The Vorbis reader that plays the track
// decodes on over such a hole, so all that follows would sound early by what was lost;
// knowing the gaps, the video player holds the sound over each.
//
// It counts samples as the decoder hands them out (each audio packet after the first
// completes (previous + this block) / 4 of them, over a hole too, and the first page
// that gives a position trims the start when it says fewer) and compares the count with
// each page's granule position: a position further on than the count is a gap, placed
// at the hole (or after the page before when no hole shows). The sound's time line
// starts where its first sample is placed (leadIn samples of silence, as the player's
// reader places it) and moves on by every gap found. A gap longer than kMaxGapSeconds, or
// a position behind the count by more than a block, is read as damage and left alone,
// with one debug line. Only the first link of a chained file is looked at.
class SoundGapFinder {
public:
    static const std::uint32_t kMaxGapSeconds = 10;
    // Vorbis packets are a few kilobytes; one that keeps growing is damage.
    static const std::size_t kMaxPacketBytes = 1u << 20;

    // Null when the file cannot be read or holds no Vorbis stream with whole headers.
    static std::unique_ptr<SoundGapFinder> OpenFile(const std::string& path, std::uint64_t leadIn);
    // The bytes stay the caller's and must outlive the finder; name is for debug lines.
    static std::unique_ptr<SoundGapFinder> OpenMemory(const void* data, std::size_t size, const std::string& name,
                                                      std::uint64_t leadIn);
    ~SoundGapFinder();
    SoundGapFinder(const SoundGapFinder&) = delete;
    SoundGapFinder& operator=(const SoundGapFinder&) = delete;

    const std::string& Name() const;
    std::uint32_t Rate() const { return m_rate; }

    // Reads on until the sound is known past the time line's sample until, the stream
    // ends, or more than maxBytes of the file were read by this call.
    void ReadUntil(std::uint64_t until, std::size_t maxBytes);
    // Where on the time line the sound read so far ends.
    std::uint64_t KnownUntil() const;
    // Nothing more will be read: the stream ended, the file did, or it stopped making sense.
    bool Finished() const { return m_finished; }
    // The next gap found and not taken yet, in time order; false when there is none.
    bool TakeGap(SoundGap& gap);

private:
    struct State;
    explicit SoundGapFinder(std::unique_ptr<State> state, std::uint64_t leadIn);
    bool ReadHeaders();
    // Counts one packet of the stream; false when it ends the scan.
    bool Count(const unsigned char* bytes, long size, std::int64_t granulepos, bool endOfStream);
    void Damaged(const char* what);

    std::unique_ptr<State> m_state;
    std::uint32_t m_rate = 0;
    std::uint64_t m_leadIn;
    bool m_finished = false;
    // The decoder's count of samples handed out, over holes too.
    std::uint64_t m_decoded = 0;
    long m_previousBlock = 0;
    // Time line position = decoded count + m_offset, once the first position set it.
    bool m_placed = false;
    std::int64_t m_offset = 0;
    std::int64_t m_lastGranule = 0;
    std::uint64_t m_decodedAtGranule = 0;
    bool m_holeSeen = false;
    std::uint64_t m_decodedAtHole = 0;
    bool m_damageReported = false;
    std::deque<SoundGap> m_gaps;
};

} // namespace video
} // namespace platform

#endif
