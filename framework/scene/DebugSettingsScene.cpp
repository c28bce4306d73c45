/*
 * Runs the debug settings page as a scene made of two windows, the overlay that does the work and
 * the view that stands for it. Input comes in through the view to the scene's HandleInput, which
 * offers it to the overlay first and looks for a leave request only in what the overlay did not
 * use. The order matters, because both react to the same buttons and screen corners.
 */
#include "framework/scene/DebugSettingsScene.h"

#include "engine/input/Buttons.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/math/Rectangle.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "framework/scene/ExitReason.h"
#include "framework/scene/SceneManager.h"

MW_DEFINE_RTTI(mwfw::DebugSettingsScene, "DebugSettingsScene", mw::Scene)

namespace mwfw {

namespace {

// A or B pressed this frame, or the first touch down this frame in a top corner.
bool LeaveInput() {
    if (mw::Input* input = mw::Input::s_pInput) {
        mw::Controller* controller = input->GetController(0);
        if (controller && controller->GetTriggeredButtons(mw::BUTTON_A | mw::BUTTON_B)) return true;
    }
    const mw::Screen* screen = mw::ScreenManager::Get();
    const mw::Screen::MultiTouchState* touch = mw::FirstTouch(screen);
    if (!touch || !touch->m_bPressed) return false;
    const mw::Vector2& at = touch->m_LastPosition;
    mw::Rectangle r;
    screen->GetVirtualPixelMapping(r);
    const mw::FixedPoint w = r.right - r.left;
    // The mapping may run right to left, so the sign is dropped: left 480 and right 0 give -480,
    // hence a width of 480, and the right corner starts at x = 480 - 60 = 420.
    const mw::FixedPoint width((w < mw::FixedPoint() ? -w : w).ToInt());
    const mw::FixedPoint corner(DebugSettingsOverlay::kCornerSize);
    if (at.y > corner) return false;
    return at.x <= corner || at.x >= width - corner;
}

} // namespace

// The view's constructor only stores the reference to the scene, which is still being built at
// that point.
DebugSettingsScene::DebugSettingsScene() : m_Overlay(), m_View(*this) {
    mw::Screen* screen = mw::ScreenManager::Get();
    m_View.SetScreen(screen);
    m_View.SetPosition(mw::Vector2());
    m_Overlay.SetScreen(screen);
    m_Overlay.SetPosition(mw::Vector2());
    m_Overlay.SetSize(m_View.GetSize());
    m_Overlay.Initialize();
}

DebugSettingsScene::~DebugSettingsScene() {}

void DebugSettingsScene::Update(std::uint32_t ms) { m_Overlay.Update(ms); }

void DebugSettingsScene::Enter() {}

void DebugSettingsScene::Leave() {}

std::uint32_t DebugSettingsScene::GetNumViews() { return 1; }

mw::Window* DebugSettingsScene::GetView(std::uint32_t) { return &m_View; }

bool DebugSettingsScene::HandleInput(const DebugSettingsView&) {
    // The view can still be given input during the fade out; without this test the overlay would
    // go on changing settings while the scene is being left.
    if (IsInputLocked()) return true;
    const bool used = m_Overlay.HandleInput();
    if (!used && LeaveInput()) {
        // The framework's Settings row has 0 for eCompleted, so the manager falls back to the
        // row's returnId, the scene that was left to come here.
        if (SceneManager* manager = SceneManager::sm_pInstance) manager->DoneScene(ExitReason::eCompleted);
    }
    return true;
}

} // namespace mwfw
