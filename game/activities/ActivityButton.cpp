/*
 * Wraps one cell animation as a clickable button: the constructor creates it and hands it to the
 * engine, state names select the sequence it plays, and hit tests use a rectangle of the current
 * sequence. Without animation data the button still keeps its state and flags, but is invisible
 * and cannot be hit. The engine is held by reference and must outlive the button.
 */
#include "game/activities/ActivityButton.h"

#include "engine/anim/AnimInfo.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/math/Rectangle.h"

namespace game {

const char* const ActivityButton::kActive = "Active";
const char* const ActivityButton::kTrigger = "Trigger";

namespace {

const std::uint32_t kOrigin = mw::HashConst("Origin");
const std::uint32_t kHotspot = mw::HashConst("Hotspot0");

} // namespace

ActivityButton::ActivityButton(mw::TileAnimData* data, mw::AnimationEngine& engine, const mw::Vector3& position)
    : m_Engine(engine), m_pAnimation(data ? data->CreateCellAnimation() : nullptr), m_bEnabled(false),
      m_bLocked(false) {
    if (!m_pAnimation) return;
    m_Engine.AddAnimation(m_pAnimation);
    m_pAnimation->SetPosition(position);
    m_pAnimation->SetAnchor(kOrigin);
}

ActivityButton::~ActivityButton() {
    if (!m_pAnimation) return;
    // Taken out of the engine before the delete, so the engine is not left with a dangling
    // pointer.
    m_Engine.RemoveAnimation(m_pAnimation);
    delete m_pAnimation;
}

void ActivityButton::Enable() {
    m_bEnabled = true;
    SetState(kActive);
}

// A null name is stored as an empty string, and the name is kept even when there is no animation
// to play it.
void ActivityButton::SetState(const char* state) {
    m_State = state ? state : "";
    if (m_pAnimation) m_pAnimation->Play(mw::HashString(m_State.c_str()), 0);
}

void ActivityButton::SetVisible(bool visible) {
    if (m_pAnimation) m_pAnimation->SetVisible(visible);
}

bool ActivityButton::IsVisible() const { return m_pAnimation && m_pAnimation->GetVisible(); }

// The enabled flag is not consulted here; callers choose whether visibility and the lock count.
// Edges belong to the button: with left 10 and right 20, x = 20 still hits.
bool ActivityButton::HitTest(const mw::Vector2& point, bool onlyIfVisible, bool respectLock) const {
    if (!m_pAnimation) return false;
    if (onlyIfVisible && !m_pAnimation->GetVisible()) return false;
    if (respectLock && m_bLocked) return false;
    // Without the rectangle the engine answers an empty one at the origin.
    if (!m_pAnimation->HasRect(kHotspot, -1, mw::CURRENT_SEQUENCE_HASH)) return false;
    const mw::Rectangle r = m_pAnimation->GetRect(kHotspot, -1, mw::CURRENT_SEQUENCE_HASH);
    return r.left <= point.x && point.x <= r.right && r.top <= point.y && point.y <= r.bottom;
}

} // namespace game
