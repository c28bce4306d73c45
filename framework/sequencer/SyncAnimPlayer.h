#ifndef MWFW_SYNCANIMPLAYER_H
#define MWFW_SYNCANIMPLAYER_H

#include <cstdint>
#include <vector>

#include "engine/core/NoCopy.h"
#include "engine/math/FixedPoint.h"

namespace mw {
class TileAnimation;
}

namespace mwfw {

// Drives one tile animation through a list of its sequences back to back, each over the
// time its frames take at the default frame rate, by setting the shown frame from the
// elapsed time on every update. At most one sequence boundary is crossed per update and
// time beyond it carries into the next sequence. After the last sequence its last frame
// stays shown. While the animation's loop flag is set the player stays on its sequence.
// A sequence the animation lacks, or one without frames, stops the player with a debug
// line.
class SyncAnimPlayer : public mw::NoCopy {
public:
    SyncAnimPlayer();
    ~SyncAnimPlayer() override;

    // Copies the list and starts from its first sequence at the next Update. A null
    // animation resets the position but leaves the playing flag as it was.
    void Play(mw::TileAnimation* animation, const std::vector<std::uint32_t>& sequences);
    // The animation keeps its current frame.
    void Stop();
    void Update(std::uint32_t ms);

    // Of the current sequence; 0 past the end of the list.
    std::uint32_t GetSequenceFrameCount() const;
    // Frame duration times frame count, in whole milliseconds.
    std::uint32_t GetSequenceDuration() const;

    bool IsPlaying() const { return m_bPlaying; }
    std::uint32_t GetElapsed() const { return m_Elapsed; }
    std::uint32_t GetIndex() const { return m_Index; }
    mw::FixedPoint GetFrameDuration() const { return m_FrameDuration; }

private:
    // The current sequence exists with frames and time; otherwise stops with a debug line.
    bool CheckSequence();
    void ShowFrame(std::uint32_t sequence, std::int32_t frame);

    std::uint32_t m_Elapsed;
    std::uint32_t m_Index;
    std::vector<std::uint32_t> m_Sequences;
    mw::TileAnimation* m_pAnimation;
    mw::FixedPoint m_FrameDuration;
    bool m_bPlaying;
};

} // namespace mwfw

#endif
