/*
 * Holds the animation number and flip flag of a playing state, and leaves the actual playing to
 * subclasses through empty hooks.
 */
#include "framework/level/DecorationPlayingState.h"

namespace mwfw {

DecorationPlayingState::DecorationPlayingState(DecorationBase& decoration, std::uint32_t stateId)
    : DecorationState(decoration, stateId), m_Animation(stateId), m_bHorizontalFlip(false) {}

DecorationPlayingState::~DecorationPlayingState() {}

void DecorationPlayingState::OnEnter() {}
void DecorationPlayingState::OnExit() {}
void DecorationPlayingState::OnUpdate(std::uint32_t) {}
void DecorationPlayingState::OnAnimationEnded() {}

void DecorationPlayingState::SetAnimation(std::uint32_t animation) {
    m_Animation = animation;
    // The number is stored first so OnEnter sees it. This runs without OnExit, even when the
    // number is unchanged.
    OnEnter();
}

void DecorationPlayingState::SetHorizontalFlip(bool flip) { m_bHorizontalFlip = flip; }

bool DecorationPlayingState::GetHorizontalFlip() const { return m_bHorizontalFlip; }

} // namespace mwfw
