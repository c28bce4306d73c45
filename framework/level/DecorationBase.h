#ifndef MWFW_DECORATIONBASE_H
#define MWFW_DECORATIONBASE_H

#include <cstdint>
#include <vector>

#include "engine/agent/Entity.h"
#include "engine/agent/StateMachine.h"

namespace mw {
class StateBase;
class TileAnimData;
}

namespace mwfw {

// A level decoration run by a state machine. It has no position, animation or body of
// its own; a subclass adds its states (which it owns) and Initialize enters the first.
class DecorationBase : public mw::Entity {
    MW_DECLARE_RTTI
public:
    DecorationBase(mw::ContextPool& pool, mw::TileAnimData* data);
    ~DecorationBase() override;

    void Update(std::uint32_t ms) override;
    void SetPosition(const mw::Vector3& position) override;
    mw::Vector3 GetPosition() const override;
    // Enters the first state of the list; nothing with an empty list.
    virtual void Initialize();

    // Appends to the state list and stores the state in the machine.
    void AddState(mw::StateBase* state);
    mw::StateMachine& GetStateMachine() { return m_StateMachine; }
    const std::vector<mw::StateBase*>& GetStates() const { return m_States; }
    mw::TileAnimData* GetAnimData() const { return m_pAnimData; }

protected:
    mw::StateMachine m_StateMachine;
    std::vector<mw::StateBase*> m_States;
    mw::TileAnimData* m_pAnimData;
};

} // namespace mwfw

#endif
