#ifndef GAME_PLATFORMERPLAYERSTATE_H
#define GAME_PLATFORMERPLAYERSTATE_H

#include <cstdint>

#include "framework/level/PlatformerCharacterState.h"

namespace mw {
class Controller;
}

namespace game {

// The base of a steered character's states: each may take the controller.
class PlatformerPlayerState : public mwfw::PlatformerCharacterState {
public:
    PlatformerPlayerState(mwfw::PlatformerCharacter& owner, std::uint32_t stateId);
    ~PlatformerPlayerState() override;

    void OnStateMarker(std::uint32_t value) override;
    virtual void HandleInput(mw::Controller& controller);
};

} // namespace game

#endif
