#ifndef MWFW_PK_SYNCANIMPLAYER_H
#define MWFW_PK_SYNCANIMPLAYER_H

#include <cstdint>
#include <vector>

#include "engine/core/NoCopy.h"
#include "engine/math/FixedPoint.h"
#include "framework/talk/hashlip.h"

namespace mw {
class TileAnimation;
}

namespace mwfw {

// Acts a voice line out on a talking character: steps a gesture (body) animation through
// a list of gesture segments, each lasting exactly as long as its sequence plays at the
// default frame rate, and draws a lip-flap (mouth) animation one unit in front of the
// body's "Mouth" point. The body plays the sequence named by the direction letter ('R'
// facing right, 'L' facing left) followed by the segment's gesture; the mouth shows the
// body's frame of its "Talk" sequence while the segment's mouth flag is set and frame 0
// otherwise, mirrored when facing right. At most one segment ends per update; time past
// it carries into the next. While the body's loop flag is set the current segment starts
// over instead. After the last segment the body rests on its last frame and the player
// stops. Neither animation is owned.
class PK_SyncAnimPlayer : public mw::NoCopy {
public:
    // Stopped and empty; the frame duration comes from the default frame rate now.
    PK_SyncAnimPlayer();
    ~PK_SyncAnimPlayer() override;

    // Copies the list and restarts from its first segment; the first Update shows it.
    // Starts playing when both animations are given and the list is not empty; an empty
    // list leaves the player stopped, a missing animation leaves the playing flag as it
    // was (Update then does nothing).
    void Play(mw::TileAnimation* body, mw::TileAnimation* mouth, const std::vector<hashlip>& segments,
              bool facingRight);
    // The animations keep what they show.
    void Stop();
    void Update(std::uint32_t ms);

    // Of the current segment's body sequence; 0 past the end of the list.
    int GetSequenceFrameCount() const;
    // The current segment's length in whole milliseconds (frames x 1000 / fps, cut).
    int GetSequenceDuration() const;

    bool IsPlaying() const { return m_bPlaying; }
    std::uint32_t GetSegmentIndex() const { return m_SegmentIndex; }
    std::uint64_t GetElapsedMs() const { return m_ElapsedMs; }
    char GetSide() const { return m_Side; }
    mw::FixedPoint GetFrameDuration() const { return m_FrameDurationMs; }
    const std::vector<hashlip>& GetSegments() const { return m_Segments; }

    // The body sequence of segment `index`: the hash of the direction letter and gesture.
    std::uint32_t GetSegmentSequence(std::uint32_t index) const;

private:
    // Leaves the body on the last frame of the last gesture and stops.
    void Finish();
    void ShowMouth(std::int32_t frame);
    // One unit in front of the body's "Mouth" point on its current frame.
    void PlaceMouth();

    // Kept in 64 bits: a looping body or long updates carry more than a segment.
    std::uint64_t m_ElapsedMs;
    std::uint32_t m_SegmentIndex;
    std::vector<hashlip> m_Segments;
    mw::TileAnimation* m_pBodyAnim;
    mw::TileAnimation* m_pMouthAnim;
    mw::FixedPoint m_FrameDurationMs;
    bool m_bPlaying;
    char m_Side;
};

} // namespace mwfw

#endif
