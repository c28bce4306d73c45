/*
 * Keeps the touch queue registered as an event listener for the object's lifetime, and on Resume
 * ends the current touch and empties both touch queues.
 */
#include "engine/input/Input_pf.h"

#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "platform/input/CEventKiv.h"
#include "platform/input/HasPlatformCapability.h"

namespace mw {

// Capability 5: the d-pad follows the screen orientation.
bool Input_pf::DpadFollowsOrientation() { return Vornak::Tavi::HasPlatformCapability(5); }

Input_pf::Input_pf() : m_LastReleaseTime(0), m_bFrontApplied(false), m_bReleaseSeen(false) {
    Vornak::Tavi::CEventKiv events;
    events.RegisterEventListener(&m_TouchQueue, 0);
}

Input_pf::~Input_pf() {
    Vornak::Tavi::CEventKiv events;
    events.UnregisterEventListener(&m_TouchQueue);
}

void Input_pf::Suspend() {}

void Input_pf::Resume() {
    m_LastTouchSample.m_bDown = false;
    if (Screen* screen = ScreenManager::Get()) {
        // Cancelled on a copy: ApplyTouchRecord never resets m_bCancelled, so setting it in
        // m_LastTouchSample would mark later touches as cancelled too.
        TouchStateData cancel = m_LastTouchSample;
        cancel.m_bCancelled = true;
        screen->UpdateTouchState(cancel);
    }
    m_PendingTouches.clear();
    m_bFrontApplied = false;
    m_TouchQueue.GetQueue().clear();
}

} // namespace mw
