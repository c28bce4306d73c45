/*
 * Turns touches and controller buttons into changes of one selected button, and through that into
 * button states. HandleInput takes the touch first, then the controller; both end in the virtual
 * Select, Trigger, Activate and Back, where subclasses attach their actions. Two flags guard the
 * flow: the input lock stops HandleInput at once, and the leaving flag keeps UnlockInput from
 * lifting that lock after an accepted request to end the scene. The map finds a button's
 * neighbours, while the separate order list gives walks a repeatable order.
 */
#include "framework/ui/Menu.h"

#include <GLES/gl.h>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/math/Rectangle.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "engine/sound/StreamingSound.h"
#include "framework/scene/ExitReason.h"
#include "framework/scene/SceneManager.h"
#include "framework/sequencer/PlayInCategory.h"
#include "framework/ui/Button.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::Menu, "Menu", mw::Window)

namespace {

const std::uint32_t kIdle = mw::HashConst("Idle");
const std::uint32_t kOrigin = mw::HashConst("Origin");
const mw::FixedPoint kBackgroundDepth(900);

// Drops the sign, halves the 16.16 value and cuts the fraction: a length of 321 or -321 gives 160,
// not 160.5.
mw::FixedPoint WholeHalf(mw::FixedPoint length) {
    const std::int32_t raw = length.Raw() < 0 ? -length.Raw() : length.Raw();
    return mw::FixedPoint(static_cast<int>((raw / 2) >> 16));
}

} // namespace

Menu::Menu(const char* dataFile, const char* background)
    : m_pAnimData(nullptr), m_pBackground(nullptr), m_bInputLocked(false), m_bPaused(false), m_pSelected(nullptr),
      m_bNavigationEnabled(true), m_bLeaving(false) {
    SetScreen(mw::ScreenManager::Get());
    if (dataFile) m_pAnimData = new mw::TileAnimData(dataFile, false, false);
    if (background) {
        mw::TileAnimData* data = m_AnimDataMap.GetAnimData(background);
        if (data) {
            m_pBackground = data->CreateCellAnimation();
            m_pBackground->SetPosition(mw::Vector3(mw::FixedPoint(), mw::FixedPoint(), kBackgroundDepth));
            m_AnimEngine.AddAnimation(m_pBackground);
            m_pBackground->Play(kIdle, 0);
        }
    }
    m_Sequencer.Empty();
}

Menu::~Menu() {
    delete m_pAnimData;
    m_pAnimData = nullptr;
    if (m_pBackground) {
        // The engine must drop the background before it is deleted, as it would otherwise keep a
        // pointer to freed memory.
        m_AnimEngine.RemoveAnimation(m_pBackground);
        delete m_pBackground;
        m_pBackground = nullptr;
    }
    // Only the items are deleted, not the buttons they describe. A button's destructor uses the
    // engine it was given, so a subclass deletes buttons made with this menu's engine in its own
    // destructor, which runs before this one and before the engine member is destroyed.
    for (ButtonMap::value_type& entry : m_ButtonMap) delete entry.second;
    m_ButtonMap.clear();
    m_ButtonOrder.clear();
    m_pSelected = nullptr;
    // Steps may point at the menu or its subclass's objects.
    m_Sequencer.Empty();
}

void Menu::Update(std::uint32_t ms) {
    if (m_bPaused) return;
    for (Button* button : m_ButtonOrder) button->Update(ms);
    m_AnimEngine.Update(ms);
    m_Sequencer.Update(ms);
}

void Menu::Draw() {
    // The push and pop keep what the engine does to the modelview matrix from reaching whatever is
    // drawn next.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    m_AnimEngine.Draw();
    glPopMatrix();
}

std::uint32_t Menu::PressedThisFrame() {
    mw::Input* input = mw::Input::s_pInput;
    mw::Controller* controller = input ? input->GetController(kControllerPlayer) : nullptr;
    return controller ? controller->GetTriggeredButtons(mw::BUTTON_ALL) : 0u;
}

void Menu::PlayNow(const char* name, std::uint32_t category) {
    mw::StreamingSound sound(name, true);
    PlayInCategory(sound, category, true, "Menu::PlayNow");
}

const mw::Screen::MultiTouchState* Menu::FirstTouch() const {
    return mw::FirstTouch(m_pScreen ? m_pScreen : mw::ScreenManager::Get());
}

void Menu::HandleTouch() {
    const mw::Screen::MultiTouchState* first = FirstTouch();
    if (!first) return;
    const mw::Screen::MultiTouchState& touch = *first;
    // On a press over a button, Select runs first and m_pSelected is read back afterwards: Select
    // is virtual, and an override that keeps another selection thereby also prevents the trigger.
    if (touch.m_bPressed) {
        if (Button* button = FindButton(touch.m_DownPosition)) {
            if (button->IsEnabled()) Select(button);
            else Invalid(button);
            // A tap on an enabled button selects, triggers and activates it at once.
            if (button == m_pSelected && !button->IsTriggered()) {
                Trigger();
                Activate();
            }
        }
    }
    // Lifting the finger puts the selection back to "Active" but keeps it selected, so the
    // controller can go on from there.
    if (touch.m_bReleased && m_pSelected) Untrigger();
    if (touch.m_bDown && m_pSelected) {
        Button* under = FindButton(touch.m_CurrentPosition);
        if (under && under != m_pSelected) {
            // The finger has slid from the selection onto another button. One that is not in
            // "Trigger" does not become the selection; the old selection merely shows "Active".
            if (under->IsTriggered()) Select(under);
            else Deselect();
        }
    }
}

bool Menu::HandleInput() {
    if (IsInputLocked()) return false;
    HandleTouch();
    // A choice made by the touch locks the input: the menu does not react again.
    if (IsInputLocked()) return true;

    const std::uint32_t pressed = PressedThisFrame();
    // Tested before the selection, so that the player can leave a menu in which nothing is
    // selected.
    if (pressed & (mw::BUTTON_B | mw::BUTTON_HOME)) {
        Back();
        return true;
    }
    if (!m_pSelected) return false;
    // One action a frame, the first match winning: up and A pressed together only move the
    // selection, and A is dropped.
    if (pressed & mw::BUTTON_DPAD_UP) {
        Navigate(eMenuUp);
    } else if (pressed & mw::BUTTON_DPAD_DOWN) {
        Navigate(eMenuDown);
    } else if (pressed & mw::BUTTON_DPAD_RIGHT) {
        Navigate(eMenuRight);
    } else if (pressed & mw::BUTTON_DPAD_LEFT) {
        Navigate(eMenuLeft);
    } else if (pressed & mw::BUTTON_RIGHT_SHOULDER) {
        Navigate(eMenuRightShoulder);
    } else if (pressed & mw::BUTTON_LEFT_SHOULDER) {
        Navigate(eMenuLeftShoulder);
    } else if (pressed & mw::BUTTON_A) {
        Trigger();
        Activate();
    }
    // Reached with a selection even when nothing was pressed, so a menu with a selection claims
    // the frame.
    return true;
}

void Menu::AddButton(Button* button, Button* up, Button* down, Button* left, Button* right, Button* leftShoulder,
                     Button* rightShoulder) {
    if (!button || m_ButtonMap.count(button)) return;
    // The item belongs to the menu and is deleted in its destructor. Map and order list grow
    // together, so both hold the same buttons.
    m_ButtonMap[button] = new MenuItem(button, up, down, left, right, leftShoulder, rightShoulder);
    m_ButtonOrder.push_back(button);
}

MenuItem* Menu::GetMenuItem(Button* button) const {
    ButtonMap::const_iterator it = m_ButtonMap.find(button);
    return it == m_ButtonMap.end() ? nullptr : it->second;
}

// Follows one direction from item to item until an enabled button turns up. With A, B and C in a
// ring to the right and B disabled, moving right from A takes step 1 to B, passes over it and
// takes step 2 to C, which is selected.
Button* Menu::Navigate(eMenuDirection direction) {
    if (!m_bNavigationEnabled || !m_pSelected) return GetSelected();
    Button* const start = m_pSelected;
    const MenuItem* item = GetMenuItem(start);
    if (!item) return GetSelected();
    const std::size_t buttons = m_ButtonMap.size();
    std::size_t steps = 0;
    while (true) {
        Button* next = item->GetNeighbour(direction);
        ++steps;
        // Bounds the walk, since disabled buttons may lead round in a circle. If B and C are both
        // disabled, the third of three steps stops here and A is selected again; a menu of one
        // button stops at its first step.
        if (steps >= buttons) break;
        if (next->IsEnabled()) {
            Select(next);
            return GetSelected();
        }
        item = GetMenuItem(next);
        // A disabled neighbour that was never added leads nowhere further.
        if (!item) break;
    }
    Select(start);
    return GetSelected();
}

void Menu::Cancel() {}

void Menu::Select(Button* button) {
    // Has to come before the assignment, because Deselect works on m_pSelected and must still find
    // the old button there. Selecting the same button again therefore sets "Active" and then
    // "Select", which restarts its look.
    Deselect();
    m_pSelected = button;
    if (m_pSelected) m_pSelected->SetState(Button::kSelect);
}

void Menu::Deselect() {
    if (m_pSelected) m_pSelected->SetState(Button::kActive);
}

void Menu::Trigger() {
    if (m_pSelected) m_pSelected->SetState(Button::kTrigger);
}

void Menu::Untrigger() {
    if (m_pSelected) m_pSelected->SetState(Button::kActive);
}

void Menu::Activate() {
    if (m_pSelected) m_pSelected->SetState(Button::kActivate);
}

void Menu::Enable(Button* button) {
    if (button) button->Enable();
}

void Menu::Disable(Button* button) {
    if (button) button->Disable();
}

void Menu::Prompt(Button* button) {
    if (button) button->Prompt();
}

void Menu::Invalid(Button*) {}

void Menu::Back() {
    // Read before BeginLeaving locks the input, so a refused request can restore a lock that was
    // already in place.
    const bool wasLocked = m_bInputLocked;
    if (!BeginLeaving()) return;
    if (!RequestSceneEnd(ExitReason::eBack)) CancelLeaving(wasLocked);
}

bool Menu::BeginLeaving() {
    // Locks even when the menu is leaving already; only the first call returns true and lets the
    // caller go on.
    LockInput();
    if (m_bLeaving) return false;
    m_bLeaving = true;
    return true;
}

bool Menu::RequestSceneEnd(ExitReason::eExitReason reason) {
    SceneManager* manager = SceneManager::sm_pInstance;
    // Having no scene manager counts as accepted, so the menu then stays locked and leaving.
    return !manager || manager->DoneScene(reason);
}

void Menu::CancelLeaving(bool inputWasLocked) {
    m_bLeaving = false;
    m_bInputLocked = inputWasLocked;
}

Button* Menu::GetSelected() { return m_pSelected; }

int Menu::GetSelectedId() { return m_pSelected ? static_cast<int>(m_pSelected->m_Id) : -1; }

void Menu::LockInput() { m_bInputLocked = true; }

void Menu::UnlockInput() {
    if (!m_bLeaving) m_bInputLocked = false;
}

bool Menu::IsInputLocked() { return m_bInputLocked; }

void Menu::Pause() {
    m_bPaused = true;
    LockInput();
}

void Menu::Resume() {
    m_bPaused = false;
    // Goes through UnlockInput, so resuming a menu that is leaving does not open its input again.
    UnlockInput();
}

bool Menu::IsPaused() { return m_bPaused; }

Button* Menu::FindButton(const mw::Vector2& point) {
    // The engine is asked first: where it finds no animation, no button is tested.
    if (!m_AnimEngine.FindAnimation(point, true)) return nullptr;
    std::vector<Button*> nearest;
    for (Button* button : m_ButtonOrder) {
        // Hidden and locked buttons are passed over here, so a button behind one of them can still
        // be found.
        if (!button->HitTest(point, true, true)) continue;
        // Keeps just the buttons sharing the smallest depth so far. For depths 500, 300, 300 and
        // 400, the first 300 throws out the 500, the second joins it and the 400 is skipped, which
        // leaves two for the engine's order to decide.
        if (!nearest.empty() && nearest.front()->GetPosition().z < button->GetPosition().z) continue;
        if (!nearest.empty() && button->GetPosition().z < nearest.front()->GetPosition().z) nearest.clear();
        nearest.push_back(button);
    }
    if (nearest.size() < 2) return nearest.empty() ? nullptr : nearest.front();
    // Equal depths (buttons at one point of a background that lost its points, say): the
    // one the child sees in front, as the engine files them.
    for (mw::Animation* animation : m_AnimEngine.GetAnimations()) {
        for (Button* button : nearest) {
            if (button->GetAnimation() == animation) return button;
        }
    }
    return nearest.front();
}

mw::Vector2 Menu::GetScreenCentre() {
    const mw::Screen* screen = mw::ScreenManager::Get();
    if (!screen) return mw::Vector2();
    mw::Rectangle mapping;
    screen->GetVirtualPixelMapping(mapping);
    return mw::Vector2(WholeHalf(mapping.right - mapping.left), WholeHalf(mapping.bottom - mapping.top));
}

void Menu::CentreBackground() {
    if (!m_pBackground) return;
    m_pBackground->SetAnchor(kOrigin);
    m_pBackground->SetPosition(mw::Vector3(GetScreenCentre(), kBackgroundDepth));
}

mw::Vector3 Menu::GetBackgroundPoint(const char* name, mw::FixedPoint depth) const {
    if (!m_pBackground || !name) return mw::Vector3(mw::FixedPoint(), mw::FixedPoint(), depth);
    // Only x and y come from the point; its own depth is replaced by the caller's.
    const mw::Vector3 p = m_pBackground->GetPoint(mw::HashString(name), -1, mw::CURRENT_SEQUENCE_HASH);
    return mw::Vector3(p.x, p.y, depth);
}

} // namespace mwfw
