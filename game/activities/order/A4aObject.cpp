/*
 * Hands position and picture changes on to an animation it does not own, so that pointer must be
 * non-null and stay alive while these methods are used.
 */
#include "game/activities/order/A4aObject.h"

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"

namespace game {

A4aObject::A4aObject(mw::TileAnimation* anim)
    : m_bActive(true), m_bPlaced(false), m_bNameSpoken(false), m_Slot(kNoSlot), m_Name(), m_pAnim(anim),
      m_Origin() {}

A4aObject::~A4aObject() {}

void A4aObject::SetPosition(mw::Vector3 position) { m_pAnim->SetPosition(position); }

void A4aObject::SetPosition(mw::Vector2 position) { m_pAnim->SetPosition(position); }

mw::Vector2 A4aObject::GetPosition() {
    const mw::Vector3& p = m_pAnim->GetPosition();
    return mw::Vector2(p.x, p.y);
}

void A4aObject::Place(unsigned long slot) {
    m_Slot = static_cast<std::uint32_t>(slot);
    m_bPlaced = true;
}

void A4aObject::Highlight(bool on) {
    const std::string sequence = on ? m_Name + "_HL" : m_Name;
    // m_Name must be set before this runs. The current flips are passed back in so that lighting
    // does not change them.
    m_pAnim->Hold(mw::HashString(sequence.c_str()), 0, m_pAnim->GetHFlip(), m_pAnim->GetVFlip());
}

} // namespace game
