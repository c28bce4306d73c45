/*
 * Keeps states in a map by id and passes updates to the current one. InitStateMachine has to set a
 * current state first, since SwitchToState does nothing without one.
 */
#include "engine/agent/StateMachine.h"

#include "engine/agent/StateBase.h"

namespace mw {

StateMachine::StateMachine() : m_pCurrentState(nullptr) {}

// Drops the pointers without deleting the states.
StateMachine::~StateMachine() { m_States.clear(); }

void StateMachine::AddState(StateBase* state) {
    if (state) m_States[state->GetStateId()] = state;
}

void StateMachine::AddStateIfAbsent(StateBase* state) { AddState(state); }

StateBase* StateMachine::RemoveState(std::uint32_t id) {
    auto it = m_States.find(id);
    if (it == m_States.end()) return nullptr;
    StateBase* state = it->second;
    m_States.erase(it);
    return state;
}

void StateMachine::DeleteState(std::uint32_t id) {
    StateBase* state = RemoveState(id);
    if (!state) return;
    // Clearing the pointer keeps Update from calling a deleted state. OnExit is not called.
    if (state == m_pCurrentState) m_pCurrentState = nullptr;
    delete state;
}

StateBase* StateMachine::GetState(std::uint32_t id) const {
    auto it = m_States.find(id);
    return it == m_States.end() ? nullptr : it->second;
}

bool StateMachine::ContainsState(std::uint32_t id) const { return m_States.count(id) != 0; }

StateBase* StateMachine::DispatchState(std::uint32_t id) const { return GetState(id); }

// Any previous state is replaced without its OnExit. Null leaves no current state, while an
// unknown id in the overload below changes nothing.
void StateMachine::InitStateMachine(StateBase* state) {
    m_pCurrentState = state;
    if (state) state->OnEnter();
}

void StateMachine::InitStateMachine(std::uint32_t id) {
    StateBase* state = GetState(id);
    if (state) InitStateMachine(state);
}

void StateMachine::ExecuteStateOnEnter(StateBase* state) { InitStateMachine(state); }

void StateMachine::ExecuteStateOnEnter(std::uint32_t id) { InitStateMachine(id); }

void StateMachine::SwitchToState(std::uint32_t id) {
    // Switching to the current state does not leave and enter it again.
    if (!m_pCurrentState || id == m_pCurrentState->GetStateId()) return;
    StateBase* target = GetState(id);
    if (!target) return;
    m_pCurrentState->OnExit();
    // The target becomes current before its OnEnter, so a SwitchToState made from there leaves the
    // new state, not the old one.
    m_pCurrentState = target;
    target->OnEnter();
}

void StateMachine::Update(std::uint32_t ms) {
    if (m_pCurrentState) m_pCurrentState->OnUpdate(ms);
}

} // namespace mw
