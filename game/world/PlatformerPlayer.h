#ifndef GAME_PLATFORMERPLAYER_H
#define GAME_PLATFORMERPLAYER_H

#include <cstdint>

#include "framework/level/PlatformerCharacter.h"

namespace mw {
class Controller;
}

namespace game {

// The thin base of a character the child steers: a platformer character that takes the
// controller and its animation's state markers. Both do nothing here; it has no type
// record of its own.
class PlatformerPlayer : public mwfw::PlatformerCharacter {
public:
    PlatformerPlayer(mw::ContextPool& pool, mw::TileAnimData* data);
    ~PlatformerPlayer() override;

    virtual void HandleInput(mw::Controller& controller);
    virtual void OnStateMarker(std::uint32_t value);
};

} // namespace game

#endif
