/*
 * Keeps a world element hidden until it is told to play, then voices the markers its sequence
 * raises. OnType freezes the animation on its first frame, PlayAnim reveals it and queues the
 * sequence, and a marker's hash becomes a voice code, then a speaker, then a spoken line. The two
 * talker pointers are fetched at the first marker and kept.
 */
#include "game/world/WorldAppearance.h"

#include "engine/anim/TileAnimation.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "game/world/WorldTalkers.h"
#include "game/world/WorldVoice.h"

namespace game {

const char* const WorldAppearance::kVoiceCodes[WorldAppearance::kVoiceCount] = {
    "PKQN0033", "PKPR0022", "PKQN0034", "PKQN0029", "PKPR0020", "PKQN0030",
    "PKQN0031", "PKPR0021", "PKQN0032", "PKQN0035", "PKPR0023", "PKQN0036"};

WorldAppearance::WorldAppearance(mw::ContextPool& pool, mw::TileAnimData* data, std::uint32_t poolHash)
    : WorldAgent(pool, data, poolHash, true), m_pQuonTalker(nullptr), m_pPirraTalker(nullptr), m_bTalkersFetched(false) {
    if (m_pTileAnimation) m_pTileAnimation->SetVisible(false);
}

WorldAppearance::~WorldAppearance() {}

bool WorldAppearance::IsCurrent() const { return IsOnCurrentLevel(m_LevelIndex); }

void WorldAppearance::PlayAnim() {
    if (!m_pTileAnimation) return;
    m_pTileAnimation->SetVisible(true);
    m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pTileAnimation, m_Type, 0, false));
}

const char* WorldAppearance::VoiceCodeFor(std::uint32_t soundHash) {
    // The marker carries only a hash, so the codes are hashed in turn until one matches.
    for (const char* code : kVoiceCodes)
        if (mw::HashString(code) == soundHash) return code;
    return kVoiceCodes[kVoiceCount - 1];
}

void WorldAppearance::OnType(std::uint32_t value) {
    // Frozen on the first frame and still hidden: markers stay silent until PlayAnim.
    if (m_pTileAnimation)
        m_pTileAnimation->Hold(value, 0, m_pTileAnimation->GetHFlip(), m_pTileAnimation->GetVFlip());
}

void WorldAppearance::OnSoundFXCallback(std::uint32_t soundHash) {
    const char* code = VoiceCodeFor(soundHash);
    // This null call comes before any lookup, so an override hears of the marker even without a
    // talker, and a second time when there is one.
    OnLineSpoken(nullptr);
    if (!m_bTalkersFetched) {
        if (WorldTalkers* talkers = WorldTalkers::Find(m_Pool)) {
            m_pQuonTalker = talkers->GetQuonTalker();
            m_pPirraTalker = talkers->GetPirraTalker();
        }
        m_bTalkersFetched = true;
    }
    // Any speaker but Pirra goes to Quon's talker; the table holds only PKQN and PKPR codes.
    Talker* talker = WorldVoice::SpeakerOf(code) == WorldVoice::ePirra ? m_pPirraTalker : m_pQuonTalker;
    if (talker) OnLineSpoken(talker);
    // A section without that speaker's talker (Quon's in the city) still has the line heard.
    WorldTalkers* talkers = WorldTalkers::Find(m_Pool);
    WorldVoice::Say(talker, code, true, talkers ? talkers->GetLineSequencer() : nullptr);
}

void WorldAppearance::OnLineSpoken(Talker*) {}

} // namespace game
