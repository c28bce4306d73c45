/*
 * Gives states empty enter, exit and update hooks to override, and keeps a list of transition ids
 * that can be edited and searched.
 */
#include "engine/agent/StateBase.h"

#include <algorithm>

namespace mw {

MW_DEFINE_RTTI(mw::StateBase, "StateBase", mw::RTTIBase)

StateBase::StateBase(RTTIBase& owner, std::uint32_t stateId) : m_Owner(owner), m_StateId(stateId) {}

StateBase::~StateBase() {}

void StateBase::OnEnter() {}
void StateBase::OnExit() {}
void StateBase::OnUpdate(std::uint32_t) {}

void StateBase::AddTransition(std::uint32_t id) { m_Transitions.push_back(id); }

// Duplicates count: after adding 7 twice, one removal still leaves IsValidTransition(7) true.
void StateBase::RemoveTransition(std::uint32_t id) {
    auto it = std::find(m_Transitions.begin(), m_Transitions.end(), id);
    if (it != m_Transitions.end()) m_Transitions.erase(it);
}

bool StateBase::IsValidTransition(std::uint32_t id) {
    return std::find(m_Transitions.begin(), m_Transitions.end(), id) != m_Transitions.end();
}

void StateBase::ClearAllTransitions() { m_Transitions.clear(); }

} // namespace mw
