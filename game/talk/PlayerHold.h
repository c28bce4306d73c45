#ifndef GAME_PLAYERHOLD_H
#define GAME_PLAYERHOLD_H

#include "engine/core/RTTIBase.h"

namespace game {

// The side-scrolling world scene's hold on the player character, as a talker takes it
// while a line plays: the reached-end flag (the player stands still and takes no
// steering), the input-disabled flag (the world takes no input for the player), and the
// release of the player's stop. The world scene derives from this beside its scene base;
// a talker finds it when its scene's type records include the world scene's
// ("SideScrollerScene").
class PlayerHold {
public:
    // The id the world scene's type record carries, for the type test.
    static const mw::TypeInfo worldSceneType;

    PlayerHold() : m_bReachedEnd(false), m_bDisableMainCharInput(false) {}

    void SetReachedEnd(bool value) { m_bReachedEnd = value; }
    void SetDisableMainCharInput(bool value) { m_bDisableMainCharInput = value; }
    // Lets the player character walk again.
    virtual void ClearStop() = 0;

    // The world's hold of the scene, or null when the scene is not the world.
    static PlayerHold* Find(mw::RTTIBase* scene);

    bool m_bReachedEnd;
    bool m_bDisableMainCharInput;

protected:
    virtual ~PlayerHold() {}
};

} // namespace game

#endif
