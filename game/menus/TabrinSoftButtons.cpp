/*
 * Keeps a home and a hint button in the top corners of the screen, with artwork and an animation
 * engine of its own. HandleInput turns a touch that lands on a button into a pressed flag, which
 * stays set until a release is handled or the matching Trigger method takes it. The highlight and
 * visibility methods change how a button shows and leave the flags alone.
 */
#include "game/menus/TabrinSoftButtons.h"

#include "engine/anim/TileAnimData.h"
#include "engine/math/Rectangle.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "framework/ui/Button.h"

namespace game {

const char* const TabrinSoftButtons::kHighlight = "Highlight";

namespace {

const mw::FixedPoint kDepth(1);

// The screen's virtual-pixel area; the window's own size without a screen.
mw::Rectangle VirtualArea(const mw::Vector2& fallbackSize) {
    mw::Rectangle area(mw::FixedPoint(), mw::FixedPoint(), fallbackSize.x, fallbackSize.y);
    if (const mw::Screen* screen = mw::ScreenManager::Get()) screen->GetVirtualPixelMapping(area);
    return area;
}

} // namespace

TabrinSoftButtons::TabrinSoftButtons(const char* homeData, const char* hintData)
    : m_pHomeData(new mw::TileAnimData(homeData ? homeData : "", false, false)),
      m_pHintData(new mw::TileAnimData(hintData ? hintData : "", false, false)), m_pHomeButton(nullptr),
      m_pHintButton(nullptr), m_bHomePressed(false), m_bHintPressed(false), m_bLocked(false) {
    SetScreen(mw::ScreenManager::Get());
    const mw::Rectangle area = VirtualArea(m_Size);
    // Both buttons are built on this object's m_AnimEngine, so they depend on its Update and Draw
    // being called.
    m_pHomeButton = new mwfw::Button(m_pHomeData, m_AnimEngine, mw::Vector3(area.left, area.top, kDepth));
    m_pHintButton = new mwfw::Button(m_pHintData, m_AnimEngine, mw::Vector3(area.right, area.top, kDepth));
    m_pHomeButton->Enable();
    m_pHintButton->Enable();
}

TabrinSoftButtons::~TabrinSoftButtons() {
    // Each button goes before the data it was built on, so it does not outlive artwork it may
    // still refer to.
    delete m_pHomeButton;
    delete m_pHomeData;
    delete m_pHintButton;
    delete m_pHintData;
}

void TabrinSoftButtons::Update(std::uint32_t ms) { m_AnimEngine.Update(ms); }

void TabrinSoftButtons::Draw() { m_AnimEngine.Draw(); }

bool TabrinSoftButtons::HandleInput() {
    if (m_bLocked) return false;
    const mw::Screen::MultiTouchState* first = mw::FirstTouch(m_pScreen ? m_pScreen : mw::ScreenManager::Get());
    if (!first) return false;
    const mw::Screen::MultiTouchState& touch = *first;
    // A frame without a new press matters only when it carries the release, which resets both
    // buttons; it returns false either way.
    if (!touch.m_bPressed) {
        if (touch.m_bReleased) Untrigger();
        return false;
    }
    // Home is tested first and the hint only if home misses, so one press sets at most one flag.
    if (m_pHomeButton->HitTest(touch.m_DownPosition, true, true)) m_bHomePressed = true;
    else if (m_pHintButton->HitTest(touch.m_DownPosition, true, true)) m_bHintPressed = true;
    else return false;
    return true;
}

void TabrinSoftButtons::Untrigger() {
    m_pHomeButton->Enable();
    m_pHintButton->Enable();
    m_bHomePressed = false;
    m_bHintPressed = false;
}

void TabrinSoftButtons::HighlightHomeButton() { m_pHomeButton->SetState(kHighlight); }

void TabrinSoftButtons::HighlightHintButton() { m_pHintButton->SetState(kHighlight); }

void TabrinSoftButtons::UnHighlightHomeButton() { m_pHomeButton->SetState(mwfw::Button::kActive); }

void TabrinSoftButtons::UnHighlightHintButton() { m_pHintButton->SetState(mwfw::Button::kActive); }

// Taking the press clears this button's flag alone; the hint's waits for its own trigger or for
// Untrigger.
void TabrinSoftButtons::TriggerHomeButton() {
    m_pHomeButton->SetState(mwfw::Button::kTrigger);
    m_bHomePressed = false;
}

void TabrinSoftButtons::TriggerHintButton() {
    m_pHintButton->SetState(mwfw::Button::kTrigger);
    m_bHintPressed = false;
}

void TabrinSoftButtons::SetHomeButtonVisible(bool visible) { m_pHomeButton->SetVisible(visible); }

void TabrinSoftButtons::SetHintButtonVisible(bool visible) { m_pHintButton->SetVisible(visible); }

void TabrinSoftButtons::SetButtonsVisible(bool visible) {
    SetHomeButtonVisible(visible);
    SetHintButtonVisible(visible);
}

} // namespace game
