/*
 * Runs the per-frame input pass: Update first refreshes the shared button state and feeds waiting
 * touch records to the screen, then hands that button state to the front controller of each
 * player's stack. Touch records move from the arrival queue to a pending queue, which is worked
 * off one stylus change at a time so that a quick tap spreads over several frames. The stacks hold
 * plain pointers; only the default controllers belong to this object.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/input/Controller.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"

namespace mw {

Input* Input::s_pInput = nullptr;
const std::uint8_t Input::s_Player1Controller;

namespace {

// Two releases this close together make a double tap.
const std::uint32_t kDoubleTapMs = 499;

std::uint32_t Now() { return GameHost::s_pGameHost ? GameHost::s_pGameHost->m_CurrentTime : 0u; }

} // namespace

void Input::Create(std::uint8_t players) {
    Destroy();
    s_pInput = new Input(players);
}

void Input::Destroy() {
    delete s_pInput;
    s_pInput = nullptr;
}

// The stacks point at controllers owned by m_DefaultControllers, one per player, so every stack
// starts with one entry that PopController and RemoveController will not take away.
Input::Input(std::uint8_t players) : m_ControllerState(), m_PlayerCount(players) {
    Screen::SetDeviceAccelerometer(&m_Accelerometer);
    ProcessInput();
    m_DefaultControllers.reserve(players);
    m_ControllerStacks.resize(players);
    for (std::uint8_t p = 0; p < players; ++p) {
        m_DefaultControllers.emplace_back(new Controller);
        m_DefaultControllers.back()->Clear();
        m_ControllerStacks[p].push_front(m_DefaultControllers.back().get());
    }
    ProcessInput();
}

Input::~Input() {
    // The accelerometer is a member and dies with this object, so its pointer is withdrawn, but
    // only if another has not replaced it.
    if (Screen::GetDeviceAccelerometer() == &m_Accelerometer) Screen::SetDeviceAccelerometer(nullptr);
}

void Input::Update(std::uint32_t) {
    ProcessInput();
    for (std::uint8_t p = 0; p < m_PlayerCount; ++p) {
        // Covered controllers are not updated. All players receive the same state object by
        // reference, so a controller that changes it must put it back before returning.
        if (Controller* c = GetController(p)) c->Update(m_ControllerState);
    }
}

void Input::ProcessInput() {
    ProcessButtonQueue();
    ProcessTouchQueue();
}

void Input::ProcessButtonQueue() { m_ControllerState.m_Buttons = m_ButtonService.GetButtonState2().buttons; }

bool Input::ApplyTouchRecord(Screen& screen, const Vornak::Tavi::tTouchData& record, bool again) {
    TouchStateData& s = m_LastTouchSample;
    const std::int16_t px = static_cast<std::int16_t>(record.x);
    const std::int16_t py = static_cast<std::int16_t>(record.y);
    const Vector2 n = screen.NormalizeDevicePixel(FixedPoint(static_cast<int>(px)), FixedPoint(static_cast<int>(py)));
    s.m_PixelX = px;
    s.m_PixelY = py;
    s.x = n.x;
    s.y = n.y;
    s.m_bDown = record.touchState != 0;
    s.m_Value = FixedPoint(static_cast<int>(record.touchState)) / FixedPoint(100);
    s.m_Word0 = record.time;
    s.m_Word1 = record.sequence;
    s.m_Id = 0;
    if (!again) {
        s.m_TapCount = 1;
        if (!s.m_bDown) {
            const std::uint32_t now = Now();
            // Unsigned subtraction stays right when the clock wraps. Releases at 1000 and 1400 are
            // 400 apart and give a tap count of 2; at 1000 and 1500 the count is 1.
            if (m_bReleaseSeen && now - m_LastReleaseTime <= kDoubleTapMs) s.m_TapCount = 2;
            m_LastReleaseTime = now;
            m_bReleaseSeen = true;
        }
    }
    // A record applied again keeps the tap count of its first application: it is not a
    // second release.
    screen.UpdateTouchState(s);
    return s.m_bDown;
}

void Input::ProcessTouchQueue() {
    // Collect: a run of down records reaching the front is cut to its latest record.
    std::vector<Vornak::Tavi::tTouchData>& arrived = m_TouchQueue.GetQueue();
    for (const Vornak::Tavi::tTouchData& record : arrived) {
        if (!m_PendingTouches.empty() && m_PendingTouches.front().touchState != 0 && record.touchState != 0) {
            m_PendingTouches.pop_front();
            // The record that was applied is gone. A flag left set would make the new front skip
            // its tap count.
            m_bFrontApplied = false;
        }
        m_PendingTouches.push_back(record);
    }
    arrived.clear();

    Screen* screen = ScreenManager::Get();
    if (!screen) {
        // No screen to fold them into: they would only pile up.
        m_PendingTouches.clear();
        m_bFrontApplied = false;
        return;
    }

    // Apply until the stylus changes between up and down: that record stays first and
    // is applied once more next frame, which clears the edge it set.
    const bool wasDown = m_LastTouchSample.m_bDown;
    // With the stylus up and a down and an up record pending, the first frame applies the down and
    // stops. The second applies it again, drops it, applies the up and stops; the third repeats
    // the up and empties the queue.
    while (!m_PendingTouches.empty()) {
        const bool down = ApplyTouchRecord(*screen, m_PendingTouches.front(), m_bFrontApplied);
        if (down != wasDown) {
            m_bFrontApplied = true;
            break;
        }
        m_PendingTouches.pop_front();
        m_bFrontApplied = false;
    }
}

Controller* Input::GetController(std::uint8_t player) {
    if (player >= m_PlayerCount || m_ControllerStacks[player].empty()) return nullptr;
    return m_ControllerStacks[player].front();
}

// The caller keeps ownership and must take c off the stack before deleting it.
void Input::PushController(std::uint8_t player, Controller* c) {
    if (player >= m_PlayerCount || !c) return;
    if (Controller* active = GetController(player)) active->Clear();
    m_ControllerStacks[player].push_front(c);
}

void Input::PopController(std::uint8_t player) {
    if (player >= m_PlayerCount) return;
    ControllerStack& stack = m_ControllerStacks[player];
    if (stack.size() <= 1) {
        AutomationPrintf("Input::PopController: player %u keeps its last controller\n", player);
        return;
    }
    stack.pop_front();
}

void Input::RemoveController(std::uint8_t player, Controller* c) {
    if (player >= m_PlayerCount) return;
    ControllerStack& stack = m_ControllerStacks[player];
    // Finds the entry nearest the front, so a controller pushed twice loses one entry per call.
    ControllerStack::iterator it = std::find(stack.begin(), stack.end(), c);
    if (it == stack.end()) return;
    if (stack.size() <= 1) {
        AutomationPrintf("Input::RemoveController: player %u keeps its last controller\n", player);
        return;
    }
    stack.erase(it);
}

void Input::CloseApp() { FireEvent(this, EventData(0, 0)); }

} // namespace mw
