#ifndef GAME_WORLDIDLESTATE_H
#define GAME_WORLDIDLESTATE_H

#include <cstdint>

#include "framework/level/PlatformerCharacterState.h"

namespace game {

// The only state of a world prop: it is entered once and does nothing; the props act
// through their own sequencers and the world scene's calls. Each kind derives its named
// idle state from this (with a type record whose parent is the platformer state's).
class WorldIdleState : public mwfw::PlatformerCharacterState {
public:
    WorldIdleState(mwfw::PlatformerCharacter& owner, std::uint32_t stateId);
    ~WorldIdleState() override;

    void OnEnter() override;
    void OnExit() override;
    void OnUpdate(std::uint32_t ms) override;
    void OnAnimEnd() override;
};

} // namespace game

#endif
