#ifndef MW_STATEBASE_H
#define MW_STATEBASE_H

#include <cstdint>
#include <vector>

#include "engine/core/RTTIBase.h"

namespace mw {

// One state of an agent's state machine, stored under its id. The transition list is
// for the owner's own checks: the machine switches to any stored state.
class StateBase : public RTTIBase {
    MW_DECLARE_RTTI
public:
    StateBase(RTTIBase& owner, std::uint32_t stateId);
    virtual ~StateBase();

    virtual void OnEnter();
    virtual void OnExit();
    virtual void OnUpdate(std::uint32_t ms);
    // Appends, also when already listed.
    virtual void AddTransition(std::uint32_t id);
    // The first occurrence only.
    virtual void RemoveTransition(std::uint32_t id);
    virtual bool IsValidTransition(std::uint32_t id);
    virtual void ClearAllTransitions();

    std::uint32_t GetStateId() const { return m_StateId; }
    RTTIBase& GetOwner() const { return m_Owner; }

protected:
    RTTIBase& m_Owner;
    std::uint32_t m_StateId;
    std::vector<std::uint32_t> m_Transitions;
};

} // namespace mw

#endif
