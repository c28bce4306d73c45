/*
 * Ties a state name to one tile animation: storing a state also plays the sequence whose hash
 * matches the name. The enabled flag and the lock are kept apart from the state, so a plain
 * SetState changes neither of them. Enable and Disable set flag and state together, while the lock
 * only matters to a hit test that asks for it. Without animation data the button still keeps its
 * flags and state, but it shows nothing and cannot be hit.
 */
#include "framework/ui/Button.h"

#include "engine/anim/AnimInfo.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/core/HashString.h"
#include "engine/math/Rectangle.h"

namespace mwfw {

const char* const Button::kActive = "Active";
const char* const Button::kInactive = "Inactive";
const char* const Button::kSelect = "Select";
const char* const Button::kTrigger = "Trigger";
const char* const Button::kActivate = "Activate";
const char* const Button::kPrompt = "Prompt";

namespace {

const std::uint32_t kOrigin = mw::HashConst("Origin");
const std::uint32_t kHotspot = mw::HashConst("Hotspot0");
const std::uint32_t kPromptSequence = mw::HashConst("Prompt");

} // namespace

Button::Button(mw::TileAnimData* data, mw::AnimationEngine& engine, const mw::Vector3& position)
    : m_Id(0), m_Engine(engine), m_pAnimation(nullptr), m_bEnabled(false), m_bLocked(false) {
    if (!data) {
        // Nothing to show or hit: the button keeps its flags and states only.
        mw::AutomationPrintf("Button::Button: no animation data\n");
        return;
    }
    m_pAnimation = data->CreateCellAnimation();
    m_Engine.AddAnimation(m_pAnimation);
    m_pAnimation->SetPosition(position);
    m_pAnimation->SetAnchor(kOrigin);
}

Button::~Button() {
    if (!m_pAnimation) return;
    // The engine lets go of the animation before it is deleted; the other order would leave it
    // holding a dangling pointer.
    m_Engine.RemoveAnimation(m_pAnimation);
    delete m_pAnimation;
    m_pAnimation = nullptr;
}

void Button::Enable() {
    m_bEnabled = true;
    SetState(kActive);
}

void Button::Disable() {
    m_bEnabled = false;
    SetState(kInactive);
}

void Button::Prompt() {
    if (!m_pAnimation) return;
    // The sequence playing now tells whether the prompt is on, so no flag is kept for it. Ending
    // it replays the stored state: a button in "Select" shows Prompt, then Select again, and
    // GetState answers "Select" throughout.
    if (m_pAnimation->GetCurrentSequenceHash() == kPromptSequence) {
        m_pAnimation->Play(mw::HashString(m_State.c_str()), 0);
        return;
    }
    m_pAnimation->Play(kPromptSequence, 0);
}

void Button::Trigger() {}

// Compares the text of the state and ignores the enabled flag: an enabled button that is selected
// is not active, because its state is then "Select".
bool Button::IsActive() const { return m_State == kActive; }

bool Button::IsTriggered() const { return m_State == kTrigger; }

bool Button::IsEnabled() const { return m_bEnabled; }

void Button::SetLocked(bool locked) { m_bLocked = locked; }

bool Button::IsLocked() const { return m_bLocked; }

// A null name becomes the empty one, since a std::string must not be built from a null pointer.
void Button::SetState(const char* state) { SetState(std::string(state ? state : "")); }

void Button::SetState(const std::string& state) {
    m_State = state;
    if (m_pAnimation) m_pAnimation->Play(mw::HashString(m_State.c_str()), 0);
}

void Button::SetVisible(bool visible) {
    if (m_pAnimation) m_pAnimation->SetVisible(visible);
}

bool Button::IsVisible() const { return m_pAnimation && m_pAnimation->GetVisible(); }

void Button::SetPosition(const mw::Vector3& position) {
    if (m_pAnimation) m_pAnimation->SetPosition(position);
}

void Button::SetPosition(const mw::Vector2& position) {
    if (m_pAnimation) m_pAnimation->SetPosition(position);
}

void Button::SetPosition(mw::FixedPoint x, mw::FixedPoint y) {
    if (m_pAnimation) m_pAnimation->SetPosition(x, y);
}

mw::Vector3 Button::GetPosition() const { return m_pAnimation ? m_pAnimation->GetPosition() : mw::Vector3(); }

void Button::SetDepth(mw::FixedPoint z) {
    if (m_pAnimation) m_pAnimation->SetDepth(z);
}

void Button::Update(std::uint32_t) {}

bool Button::HitTest(const mw::Vector2& point, bool onlyIfVisible, bool respectLock) const {
    if (!m_pAnimation) return false;
    if (onlyIfVisible && !m_pAnimation->GetVisible()) return false;
    if (respectLock && m_bLocked) return false;
    // Without the rectangle the engine answers an empty one at the origin, which the
    // inclusive test would hit at (0, 0).
    if (!m_pAnimation->HasRect(kHotspot, -1, mw::CURRENT_SEQUENCE_HASH)) return false;
    const mw::Rectangle r = m_pAnimation->GetRect(kHotspot, -1, mw::CURRENT_SEQUENCE_HASH);
    // Both borders count: with left 10 and right 55, x = 10 and x = 55 hit and x = 56 misses.
    return r.left <= point.x && point.x <= r.right && r.top <= point.y && point.y <= r.bottom;
}

} // namespace mwfw
