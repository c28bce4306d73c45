#ifndef GAME_A4AOBJECT_H
#define GAME_A4AOBJECT_H

#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace mw {
class TileAnimation;
}

namespace game {

// One thing the child puts in order: its animation, its name (also the name of its
// sequence), its home position and whether it already sits in a slot. The animation
// belongs to the scene; the position lives in the animation only.
class A4aObject {
public:
    static constexpr std::uint32_t kNoSlot = 1000;

    explicit A4aObject(mw::TileAnimation* anim);
    ~A4aObject();
    A4aObject(const A4aObject&) = delete;
    A4aObject& operator=(const A4aObject&) = delete;

    // x, y and depth.
    void SetPosition(mw::Vector3 position);
    // x and y; the depth is kept.
    void SetPosition(mw::Vector2 position);
    mw::Vector2 GetPosition();
    // Marks it placed in that slot; the caller has already moved it there.
    void Place(unsigned long slot);
    // Frame 0 of the name's sequence, with "_HL" when lit.
    void Highlight(bool on);

    bool m_bActive;
    bool m_bPlaced;
    // Never set by the activity: the name is spoken at every pick-up.
    bool m_bNameSpoken;
    std::uint32_t m_Slot;
    std::string m_Name;
    mw::TileAnimation* m_pAnim;
    // Where it goes back to after a wrong or empty drop.
    mw::Vector2 m_Origin;
};

} // namespace game

#endif
