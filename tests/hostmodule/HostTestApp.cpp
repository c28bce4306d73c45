#include "tests/hostmodule/HostTestApp.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/core/GameHost.h"
#include "engine/gfx/ScreenManager.h"
#include "engine/gfx/WindowManager.h"
#include "platform/app/AllocOverideEnable.h"
#include "platform/app/CAppManager.h"
#include "tests/hostmodule/FrameWindow.h"

namespace hostmodule {

namespace {

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));

void Say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

HostTestApp::HostTestApp() : m_pWindow(nullptr), m_PopAt(0) {
    if (const char* popAt = std::getenv("MW_HOSTMODULE_POP_AT")) {
        m_PopAt = static_cast<std::uint32_t>(std::strtoul(popAt, nullptr, 10));
    }
}

HostTestApp::~HostTestApp() { delete m_pWindow; }

void HostTestApp::Enter() {
    AllocOverideEnable();
    mw::GameHost::Create();
    mw::ScreenManager::Create();
    mw::WindowManager::Create();
    m_pWindow = new FrameWindow;
    mw::WindowManager::sm_pInstance->OpenWindow(m_pWindow, false);
    const mw::Screen* screen = mw::ScreenManager::Get();
    Say("enter %ux%u", screen->GetDeviceWidth(), screen->GetDeviceHeight());
}

void HostTestApp::Update() {
    mw::GameHost::s_pGameHost->Update();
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
    mw::WindowManager::sm_pInstance->CloseWindow(m_pWindow);
    delete m_pWindow;
    m_pWindow = nullptr;
    mw::WindowManager::Destroy();
    mw::ScreenManager::Destroy();
    mw::GameHost::Destroy();
    Say("exit");
}

void HostTestApp::Suspend() { Say("suspend"); }

void HostTestApp::Resume() { Say("resume"); }

} // namespace hostmodule

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" boost::shared_ptr<CAppInterface> CreateApp(void*) {
    return boost::shared_ptr<CAppInterface>(new hostmodule::HostTestApp);
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
