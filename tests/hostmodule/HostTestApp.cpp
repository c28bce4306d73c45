/*
 * Builds a small application that a host drives through its life: CreateApp makes the object,
 * Enter creates the engine singletons and opens a window, each Update runs one frame, and Exit
 * takes the engine down again. Environment variables choose when it leaves or fails. Events are
 * printed to standard output, while a wish to leave goes to CAppManager as a request.
 */
#include "tests/hostmodule/HostTestApp.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/WindowManager.h"
#include "platform/app/AllocOverideEnable.h"
#include "platform/DeviceProfile.h"
#include "platform/app/CAppManager.h"
#include "platform/title/CMicroDownloads.h"
#include "tests/hostmodule/FrameWindow.h"

namespace hostmodule {

namespace {

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Flushes after each line, so a program reading the output through a pipe sees an event when it
// happens and keeps the lines printed before a crash.
void Say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

// The tap switch looks at whether the variable exists, not at its value, so setting it to 0 also
// turns it on.
HostTestApp::HostTestApp() : m_pWindow(nullptr), m_PopAt(0), m_bPopOnTap(std::getenv("MW_HOSTMODULE_POP_ON_TAP") != nullptr) {
    if (const char* popAt = std::getenv("MW_HOSTMODULE_POP_AT")) {
        // Text that is not a number gives 0, which Update takes as no frame to pop at.
        m_PopAt = static_cast<std::uint32_t>(std::strtoul(popAt, nullptr, 10));
    }
}

HostTestApp::~HostTestApp() {
    // After Exit the flag is already false, so the engine is not taken down twice.
    if (m_bEntered) TearDown();
}

// Matches the variable against the step's bare name or the name with a frame. For update at frame
// 3, update:3 throws a runtime_error and update-int:3 throws the int 42, which a handler for
// std::exception does not catch.
void HostTestApp::ThrowIfAsked(const char* where, std::uint32_t frame) const {
    const char* spec = std::getenv("MW_HOSTMODULE_THROW");
    if (!spec) return;
    const std::string text = spec;
    const std::string at = std::to_string(frame);
    if (text == where) throw std::runtime_error(std::string("asked to fail in ") + where);
    if (text == std::string(where) + ":" + at) throw std::runtime_error("asked to fail at frame " + at);
    if (text == std::string(where) + "-int:" + at) throw 42;
}

void HostTestApp::Enter() {
    ThrowIfAsked("enter", 0);
    AllocOverideEnable();
    m_bEntered = true;
    mw::GameHost::Create();
    mw::ScreenManager::Create();
    mw::WindowManager::Create();
    mw::Input::Create(1);
    m_pWindow = new FrameWindow;
    mw::WindowManager::sm_pInstance->OpenWindow(m_pWindow, false);
    const mw::Screen* screen = mw::ScreenManager::Get();
    Say("enter %ux%u", screen->GetDeviceWidth(), screen->GetDeviceHeight());
    if (std::getenv("MW_HOSTMODULE_REPORT_DEVICE")) ReportDevice();
}

void HostTestApp::ReportDevice() {
    // The host seeded the generator (through the time of day) when the clock was made.
    const std::uint32_t a = mw::GameHost::GetRandomU32(1000000);
    // Separate statements fix the order of the draws; as arguments of one call they could be
    // evaluated either way round.
    const std::uint32_t b = mw::GameHost::GetRandomU32(1000000);
    Say("draws %u %u", a, b);
    Say("time of day %u", mw::GameHost::GenerateRandomSeed());
    for (const Glib::ustring& pack : Wyx::CMicroDownloads().get(platform::Profile().playerId)) {
        Say("pack %s", pack.c_str());
    }
}

void HostTestApp::ReportInput() {
    const mw::Controller* c = mw::Input::s_pInput->GetController(mw::Input::s_Player1Controller);
    if (c->m_Triggered) Say("pressed 0x%x", c->m_Triggered);
    if (c->m_Released) Say("released 0x%x", c->m_Released);
    // PopApp records a request and returns, so the rest of this frame still runs.
    if (c->m_Triggered & 0x100) CAppManager::Instance()->PopApp();
    const mw::Screen::TouchList& touches = mw::ScreenManager::Get()->GetTouchList();
    if (touches.empty()) return;
    const mw::Screen::MultiTouchState& t = touches.front();
    if (t.m_bPressed) Say("stylus down %d %d", t.m_DownPosition.x.ToInt(), t.m_DownPosition.y.ToInt());
    if (t.m_bReleased) {
        Say("stylus up %d %d taps %u", t.m_UpPosition.x.ToInt(), t.m_UpPosition.y.ToInt(), t.m_TapCount);
        if (m_bPopOnTap) CAppManager::Instance()->PopApp();
    }
    m_pWindow->SetMark(t.m_bDown, t.m_CurrentPosition.x.ToInt(), t.m_CurrentPosition.y.ToInt());
}

void HostTestApp::Update() {
    // Counts from 1 and comes before the clock and input, so an Update that throws here prints
    // nothing.
    ThrowIfAsked("update", ++m_Updates);
    mw::GameHost::s_pGameHost->Update();
    mw::Input::s_pInput->Update(mw::GameHost::s_pGameHost->m_DeltaTime);
    ReportInput();
    mw::WindowManager* windows = mw::WindowManager::sm_pInstance;
    windows->HandleInput();
    windows->Update(mw::GameHost::s_pGameHost->m_DeltaTime);
    windows->Clear();
    windows->Draw();
    mw::ScreenManager::GetPtr()->SwapBuffers(0);
    Say("frame %u %u", m_pWindow->GetFrame(), mw::GameHost::s_pGameHost->m_CurrentTime);
    if (m_PopAt != 0 && m_pWindow->GetFrame() == m_PopAt) CAppManager::Instance()->PopApp();
}

void HostTestApp::Exit() {
    TearDown();
    Say("exit");
}

// Undoes Enter in reverse order and needs its singletons to exist. The window is closed before it
// is deleted, while its manager is still there.
void HostTestApp::TearDown() {
    m_bEntered = false;
    mw::WindowManager::sm_pInstance->CloseWindow(m_pWindow);
    delete m_pWindow;
    m_pWindow = nullptr;
    mw::Input::Destroy();
    mw::WindowManager::Destroy();
    mw::ScreenManager::Destroy();
    mw::GameHost::Destroy();
}

void HostTestApp::Suspend() {
    mw::Input::s_pInput->Suspend();
    Say("suspend");
}

void HostTestApp::Resume() {
    mw::Input::s_pInput->Resume();
    Say("resume");
}

} // namespace hostmodule

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" boost::shared_ptr<CAppInterface> CreateApp(void*) {
    // A module that cannot make its application returns nothing and says why.
    if (const char* spec = std::getenv("MW_HOSTMODULE_THROW")) {
        // Other values, such as enter, fall through to a normal object that reads the variable
        // itself.
        if (std::string(spec) == "create") {
            mw::AutomationPrintf("CreateApp: asked to make nothing\n");
            return boost::shared_ptr<CAppInterface>();
        }
    }
    return boost::shared_ptr<CAppInterface>(new hostmodule::HostTestApp);
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
