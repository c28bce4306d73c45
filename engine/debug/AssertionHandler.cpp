/*
 * Reports a failed assertion twice, first as text through AutomationPrintf and then on the debug
 * overlay, and then blocks in a polling loop until the player continues. The text goes out first,
 * so it does not depend on an overlay or screen existing.
 */
#include "engine/debug/AssertionHandler.h"

#include <cstdint>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/input/Controller.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/debug/HangWithMessage_pf.h"
#include "engine/input/Input.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"

namespace {

// One poll of the wait, in milliseconds, and how long a touch must be held.
const std::uint32_t kPollMs = 17;
const std::uint32_t kHoldMs = 2000;

} // namespace

namespace boost {

void assertion_failed(char const* expr, char const* function, char const* file, long line) {
    static const char kHeader[] = "ERROR: Assertion failed. Please report this message to a programmer.";
    static const char kFooter[] = "Press pause button or hold screen for 2 seconds to continue...";
    // Passing null for %s is undefined, so missing parts become empty strings.
    if (!expr) expr = "";
    if (!function) function = "";
    if (!file) file = "";
    mw::AutomationPrintf("%s", kHeader);
    mw::AutomationPrintf("Expression: %s", expr);
    mw::AutomationPrintf("Function: %s", function);
    mw::AutomationPrintf("File: %s", file);
    mw::AutomationPrintf("Line: %ld", line);
    mw::AutomationPrintf("%s", kFooter);

    mw::ScreenManager* screens = mw::ScreenManager::GetPtr();
    // On top of the last frame's picture: nothing is cleared first.
    if (mw::DebugOverlay* overlay = mw::DebugOverlay::sm_pInstance) {
        const mw::Vector3 red(mw::FixedPoint(1), mw::FixedPoint(), mw::FixedPoint());
        // These strings are not persistent, so the Draw below shows them once and drops them.
        overlay->AddString(false, red, "%s", kHeader);
        overlay->AddString(false, red, "Expression: %s", expr);
        overlay->AddString(false, red, "Function: %s", function);
        overlay->AddString(false, red, "File: %s", file);
        overlay->AddString(false, red, "Line: %ld", line);
        overlay->AddString(false, red, "%s", kFooter);
        overlay->Draw();
    }
    if (screens) screens->SwapBuffers(0);

    mw::Input* input = mw::Input::s_pInput;
    mw::GameHost* host = mw::GameHost::s_pGameHost;
    mw::Controller* controller = input ? input->GetController(0) : nullptr;
    mw::Screen* screen = mw::ScreenManager::Get();
    // The wait needs all three: buttons and touch to end it, and the host to sleep between polls.
    // Without them it returns at once.
    if (!controller || !screen || !host) return;

    std::uint32_t held = 0;
    for (;;) {
        mw::HangWithMessage_pf::PumpDeviceEvents();
        input->Update(0);
        // Held time is counted in polls, not read from a clock: 117 polls give 1989 and the 118th
        // gives 2006, the first value above 2000.
        held += kPollMs;
        if (controller->GetTriggeredButtons(mw::BUTTON_PAUSE) != 0) return;
        const mw::Screen::MultiTouchState* touch = mw::FirstTouch(screen);
        if (touch && touch->m_bDown) {
            if (held > kHoldMs) return;
        } else {
            // A poll without a touch starts the count again, so only an unbroken hold continues.
            held = 0;
        }
        host->Sleep(kPollMs);
    }
}

void assertion_failed_msg(char const* expr, char const*, char const* function, char const* file, long line) {
    assertion_failed(expr, function, file, line);
}

} // namespace boost
