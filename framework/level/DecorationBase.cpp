/*
 * Keeps a decoration's states in a list and in a state machine, and starts the machine on the
 * first state added. States must therefore be added before Initialize.
 */
#include "framework/level/DecorationBase.h"

#include "engine/agent/StateBase.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::DecorationBase, "DecorationBase", mw::Entity)

DecorationBase::DecorationBase(mw::ContextPool& pool, mw::TileAnimData* data) : mw::Entity(pool), m_pAnimData(data) {}

DecorationBase::~DecorationBase() {}

// Does not advance the state machine; a subclass that needs that overrides this.
void DecorationBase::Update(std::uint32_t) {}

void DecorationBase::SetPosition(const mw::Vector3&) {}

mw::Vector3 DecorationBase::GetPosition() const { return mw::Vector3(); }

void DecorationBase::Initialize() {
    if (!m_States.empty()) m_StateMachine.InitStateMachine(m_States.front());
}

void DecorationBase::AddState(mw::StateBase* state) {
    if (!state) return;
    // The pointer is kept but not deleted here.
    m_States.push_back(state);
    m_StateMachine.AddState(state);
}

} // namespace mwfw
