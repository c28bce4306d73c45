#ifndef MW_STATEMACHINE_H
#define MW_STATEMACHINE_H

#include <cstdint>
#include <map>

namespace mw {

class StateBase;

// An agent's states by id and the one current state. The machine owns no state (the
// agents keep theirs as members), except that DeleteState deletes the one it removes.
// Without a current state, Update and SwitchToState do nothing.
class StateMachine {
public:
    StateMachine();
    virtual ~StateMachine();
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // A state already stored under the id is replaced, not deleted.
    void AddState(StateBase* state);
    void AddStateIfAbsent(StateBase* state);
    // The removed state, or null. The current state pointer is not changed.
    StateBase* RemoveState(std::uint32_t id);
    // Removes and deletes; the current state is cleared when it was the one deleted.
    void DeleteState(std::uint32_t id);
    StateBase* GetState(std::uint32_t id) const;
    bool ContainsState(std::uint32_t id) const;
    StateBase* DispatchState(std::uint32_t id) const;
    // The state becomes current and is entered; the previous one is not left.
    void InitStateMachine(StateBase* state);
    void InitStateMachine(std::uint32_t id);
    void ExecuteStateOnEnter(StateBase* state);
    void ExecuteStateOnEnter(std::uint32_t id);
    // Leaves the current state and enters the stored one; nothing for the current id, an
    // id not stored, or no current state.
    void SwitchToState(std::uint32_t id);
    void Update(std::uint32_t ms);

    StateBase* GetCurrentState() const { return m_pCurrentState; }
    std::size_t GetStateCount() const { return m_States.size(); }

private:
    StateBase* m_pCurrentState;
    std::map<std::uint32_t, StateBase*> m_States;
};

} // namespace mw

#endif
