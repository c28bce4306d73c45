/*
 * Reports whether a swimming character's own steps and those of its latest speaker have run out,
 * so that a caller can wait for both. OnLineSpoken stores the speaker that IsTalkerSeqEmpty looks
 * at later.
 */
#include "game/world/SwimBy.h"

#include "framework/sequencer/Sequencer.h"
#include "game/talk/Talker.h"

namespace game {

MW_DEFINE_RTTI(game::SwimBy, "SwimBy", mwfw::PlatformerCharacter)
MW_DEFINE_RTTI(game::SwimByIdleState, "SwimByIdleState", mwfw::PlatformerCharacterState)

SwimByIdleState::SwimByIdleState(SwimBy& owner, std::uint32_t stateId) : WorldIdleState(owner, stateId) {}
SwimByIdleState::~SwimByIdleState() {}

SwimBy::SwimBy(mw::ContextPool& pool, mw::TileAnimData* data)
    : WorldAppearance(pool, data, kElementTypeId), m_pTalker(nullptr), m_IdleState(*this, kIdleStateId) {}

SwimBy::~SwimBy() {}

void SwimBy::OnClick() {}

bool SwimBy::IsSeqEmpty() { return m_Sequencer.IsEmpty(); }

bool SwimBy::IsTalkerSeqEmpty() {
    const mwfw::Sequencer* sequencer = m_pTalker ? m_pTalker->GetSequencer() : nullptr;
    return !sequencer || sequencer->IsEmpty();
}

// Each call replaces the previous talker, so just the latest one is polled.
void SwimBy::OnLineSpoken(Talker* talker) { m_pTalker = talker; }

} // namespace game
