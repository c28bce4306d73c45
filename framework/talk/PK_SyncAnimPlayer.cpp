#include "framework/talk/PK_SyncAnimPlayer.h"

#include <string>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/math/Vector3.h"

namespace mwfw {

// The lip-flap's mouth sequence and the gesture point it is drawn at.
static const std::uint32_t nhTalk = mw::HashString("Talk");
static const std::uint32_t nhMouth = mw::HashString("Mouth");

PK_SyncAnimPlayer::PK_SyncAnimPlayer()
    : m_ElapsedMs(0), m_SegmentIndex(0), m_pBodyAnim(nullptr), m_pMouthAnim(nullptr),
      m_FrameDurationMs(mw::FixedPoint(1000) / mw::TileAnimation::DefaultFPS), m_bPlaying(false), m_Side('L') {}

PK_SyncAnimPlayer::~PK_SyncAnimPlayer() {}

void PK_SyncAnimPlayer::Play(mw::TileAnimation* body, mw::TileAnimation* mouth, const std::vector<hashlip>& segments,
                             bool facingRight) {
    m_Segments = segments;
    m_ElapsedMs = 0;
    m_SegmentIndex = 0;
    m_Side = facingRight ? 'R' : 'L';
    m_pBodyAnim = body;
    m_pMouthAnim = mouth;
    // Nothing to act out: a line without a list must not keep its item waiting.
    if (m_Segments.empty()) m_bPlaying = false;
    else if (body && mouth) m_bPlaying = true;
}

void PK_SyncAnimPlayer::Stop() {
    m_bPlaying = false;
    m_SegmentIndex = 0;
    m_ElapsedMs = 0;
}

std::uint32_t PK_SyncAnimPlayer::GetSegmentSequence(std::uint32_t index) const {
    if (index >= m_Segments.size()) return 0;
    const std::string name = std::string(1, m_Side) + m_Segments[index].name;
    return mw::HashString(name.c_str());
}

int PK_SyncAnimPlayer::GetSequenceFrameCount() const {
    if (m_SegmentIndex >= m_Segments.size() || !m_pBodyAnim) return 0;
    const mw::TileAnimData* data = m_pBodyAnim->GetTileAnimData();
    if (!data) return 0;
    return data->GetSequenceFrameCount(data->GetSequenceIndexByName(GetSegmentSequence(m_SegmentIndex)));
}

int PK_SyncAnimPlayer::GetSequenceDuration() const {
    // Frames (16.16) times the frame length (16.16), back to 16.16, then to whole ms.
    const std::int64_t product = static_cast<std::int64_t>(GetSequenceFrameCount()) * m_FrameDurationMs.Raw();
    const std::int64_t ms = product >> 16;
    if (ms < 0) return 0;
    return ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(ms);
}

void PK_SyncAnimPlayer::Update(std::uint32_t ms) {
    if (!m_bPlaying || !m_pBodyAnim || !m_pMouthAnim) return;
    if (m_SegmentIndex >= m_Segments.size()) {
        Stop();
        return;
    }
    m_ElapsedMs += ms;
    std::uint64_t duration = static_cast<std::uint64_t>(GetSequenceDuration());
    if (m_ElapsedMs >= duration) {
        m_ElapsedMs -= duration;
        if (!m_pBodyAnim->GetLoop()) {
            ++m_SegmentIndex;
            if (m_SegmentIndex >= m_Segments.size()) {
                Finish();
                return;
            }
            duration = static_cast<std::uint64_t>(GetSequenceDuration());
        }
    }
    const std::uint32_t sequence = GetSegmentSequence(m_SegmentIndex);
    const std::uint64_t frames = static_cast<std::uint64_t>(GetSequenceFrameCount());
    m_pBodyAnim->Hold(sequence, 0, m_pBodyAnim->GetHFlip(), m_pBodyAnim->GetVFlip());
    // The elapsed fraction of the segment as 16.16, times the frame count, cut to a
    // whole frame. A gesture without frames takes no time and shows frame 0; its
    // segment ends in the next update.
    std::uint64_t frame = 0;
    if (duration != 0) {
        const std::uint64_t fraction = (m_ElapsedMs << 16) / duration;
        frame = (frames * fraction) >> 16;
        // A remainder past the segment's end wraps in Play, by each animation's own
        // frame count; only keep it within Play's argument.
        if (frame > 0x7FFFFFFFu) frame = 0x7FFFFFFFu;
    }
    const std::int32_t k = static_cast<std::int32_t>(frame);
    m_pBodyAnim->Play(sequence, k);
    ShowMouth(m_Segments[m_SegmentIndex].mouth ? k : 0);
    PlaceMouth();
}

void PK_SyncAnimPlayer::Finish() {
    m_SegmentIndex = static_cast<std::uint32_t>(m_Segments.size() - 1);
    const std::uint32_t sequence = GetSegmentSequence(m_SegmentIndex);
    const std::uint16_t last = static_cast<std::uint16_t>(GetSequenceFrameCount() - 1);
    m_pBodyAnim->Hold(sequence, 0, m_pBodyAnim->GetHFlip(), m_pBodyAnim->GetVFlip());
    m_pBodyAnim->Play(sequence, last);
    // A line that ends speaking leaves the mouth on 0xFFFF, which Play reduces modulo the
    // frame count of "Talk".
    ShowMouth(m_Segments[m_SegmentIndex].mouth ? 0xFFFF : 0);
    PlaceMouth();
    m_bPlaying = false;
}

void PK_SyncAnimPlayer::ShowMouth(std::int32_t frame) {
    m_pMouthAnim->Hold(nhTalk, 0, m_Side == 'R', false);
    m_pMouthAnim->Play(nhTalk, frame);
}

void PK_SyncAnimPlayer::PlaceMouth() {
    mw::Vector3 point = m_pBodyAnim->GetPoint(nhMouth, -1, mw::CURRENT_SEQUENCE_HASH);
    point.z -= mw::FixedPoint(1);
    m_pMouthAnim->SetPosition(point);
}

} // namespace mwfw
