/*
 * Turns elapsed milliseconds into a frame of the current sequence. Play stores the list and the
 * animation pointer and rewinds; Update then checks the current entry, advances the clock, moves
 * to the next entry when the time is up and shows the matching frame. The animation is held by
 * plain pointer and not deleted here, so it must outlive playback.
 */
#include "framework/sequencer/SyncAnimPlayer.h"

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"

namespace mwfw {

SyncAnimPlayer::SyncAnimPlayer()
    : m_Elapsed(0), m_Index(0), m_pAnimation(nullptr),
      m_FrameDuration(mw::FixedPoint(1000) / mw::TileAnimation::DefaultFPS), m_bPlaying(false) {}

SyncAnimPlayer::~SyncAnimPlayer() {}

void SyncAnimPlayer::Play(mw::TileAnimation* animation, const std::vector<std::uint32_t>& sequences) {
    m_Sequences = sequences;
    m_Elapsed = 0;
    m_Index = 0;
    m_pAnimation = animation;
    if (animation) m_bPlaying = true;
}

void SyncAnimPlayer::Stop() {
    m_bPlaying = false;
    m_Index = 0;
    m_Elapsed = 0;
}

std::uint32_t SyncAnimPlayer::GetSequenceFrameCount() const {
    if (m_Index >= m_Sequences.size() || !m_pAnimation) return 0;
    const mw::TileAnimData* data = m_pAnimation->GetTileAnimData();
    if (!data || !data->HasSequence(m_Sequences[m_Index])) return 0;
    return data->GetSequenceFrameCount(data->GetSequenceIndexByName(m_Sequences[m_Index]));
}

std::uint32_t SyncAnimPlayer::GetSequenceDuration() const {
    // The frame duration is 16.16 fixed point, so the product is formed in 64 bits and the shift
    // drops the fraction: 40 ms is raw 2621440, and 10 such frames give 400.
    const std::int64_t raw = static_cast<std::int64_t>(m_FrameDuration.Raw()) * GetSequenceFrameCount();
    return static_cast<std::uint32_t>(raw >> 16);
}

// Expects a non-null animation, which Update has tested. The tests build on one another, and a
// pass guarantees at least one frame and a nonzero duration to divide by.
bool SyncAnimPlayer::CheckSequence() {
    const char* fault = nullptr;
    if (m_Index >= m_Sequences.size()) fault = "no sequence to play";
    else if (!m_pAnimation->GetTileAnimData() || !m_pAnimation->GetTileAnimData()->HasSequence(m_Sequences[m_Index]))
        fault = "the animation has no such sequence";
    else if (GetSequenceFrameCount() == 0) fault = "the sequence has no frames";
    else if (GetSequenceDuration() == 0) fault = "the sequence takes no time";
    if (!fault) return true;
    mw::AutomationPrintf("SyncAnimPlayer::Update: %s [%u, entry %u]\n", fault,
                         m_Index < m_Sequences.size() ? m_Sequences[m_Index] : 0u, m_Index);
    Stop();
    return false;
}

void SyncAnimPlayer::ShowFrame(std::uint32_t sequence, std::int32_t frame) {
    const bool hflip = m_pAnimation->GetHFlip();
    const bool vflip = m_pAnimation->GetVFlip();
    // Hold is handed the flips read just before it, so switching sequence keeps the animation's
    // mirroring.
    m_pAnimation->Hold(sequence, 0, hflip, vflip);
    m_pAnimation->Play(sequence, frame);
}

void SyncAnimPlayer::Update(std::uint32_t ms) {
    if (!m_bPlaying || !m_pAnimation) return;
    if (!CheckSequence()) return;
    // Saturates, because a wrapped sum would throw playback back to an earlier frame.
    m_Elapsed = ms > 0xFFFFFFFFu - m_Elapsed ? 0xFFFFFFFFu : m_Elapsed + ms;
    std::uint32_t duration = GetSequenceDuration();
    if (m_Elapsed >= duration) {
        // One duration is taken off per update, so a long frame can leave more than the next
        // sequence lasts: 900 ms against 400 leaves 500.
        m_Elapsed -= duration;
        if (!m_pAnimation->GetLoop()) {
            if (m_Index + 1 >= m_Sequences.size()) {
                // Cannot wrap below zero, since CheckSequence has just refused a sequence without
                // frames.
                const std::uint32_t last = GetSequenceFrameCount() - 1;
                m_pAnimation->Hold(m_Sequences[m_Index], static_cast<std::int32_t>(last), m_pAnimation->GetHFlip(),
                                   m_pAnimation->GetVFlip());
                m_bPlaying = false;
                return;
            }
            ++m_Index;
            // The entry just reached has not been checked yet, and its duration becomes the
            // divisor below.
            if (!CheckSequence()) return;
            duration = GetSequenceDuration();
        }
    }
    // The 16.16 ratio of elapsed to duration, times the frame count, truncated; worked
    // out in 64 bits so sequences of 32768 ms and more keep their timing.
    const std::uint64_t ratio = (static_cast<std::uint64_t>(m_Elapsed) << 16) / duration;
    // For example 100 ms of 400 gives ratio 16384; times 10 frames and shifted, that is frame 2.
    const std::uint64_t frame = (ratio * GetSequenceFrameCount()) >> 16;
    ShowFrame(m_Sequences[m_Index], static_cast<std::int32_t>(frame & 0x7FFFFFFFu));
}

} // namespace mwfw
