/*
 * Ties a state to its decoration and gives it an empty end-of-animation hook, so subclasses
 * override it only when needed.
 */
#include "framework/level/DecorationState.h"

#include "framework/level/DecorationBase.h"

namespace mwfw {

DecorationState::DecorationState(DecorationBase& decoration, std::uint32_t stateId)
    : mw::StateBase(decoration, stateId), m_Decoration(decoration) {}

DecorationState::~DecorationState() {}

void DecorationState::OnAnimationEnded() {}

} // namespace mwfw
