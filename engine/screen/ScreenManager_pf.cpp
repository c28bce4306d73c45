/*
 * Brings up the GL context and the one screen, then serves the viewport, the buffer swap and the
 * point lookup from them. Initialize must run before the viewport has a real size; until the
 * configuration exists, SwapBuffers does nothing.
 */
#include "engine/screen/ScreenManager.h"

#include <GLES/gl.h>

#include "engine/core/AutomationPrintf.h"
#include "engine/gl/OpenGLWrapper.h"
#include "platform/display/CDisplayKiv.h"
#include "platform/display/TaviOpenGLConfig.h"

namespace mw {

ScreenManager_pf::ScreenManager_pf() : m_Screen(), m_pGLConfig(nullptr) {}

ScreenManager_pf::~ScreenManager_pf() {
    delete m_pGLConfig;
    m_pGLConfig = nullptr;
}

void ScreenManager::Initialize() {
    m_pGLConfig = new Vornak::Tavi::TaviOpenGLConfig(2, 14);
    if (!m_pGLConfig->IsValid()) AutomationPrintf("ScreenManager::Initialize: no GL context\n");
    OpenGLWrapper::Create();
    m_pGLConfig->SetSwapInterval(1);
    m_SwapIntervalSet = 1;
    Vornak::Tavi::CDisplayKiv display;
    // Without display statistics the screen gets size 0 x 0.
    const Vornak::Tavi::tDisplayScreenStats* stats = display.GetScreenStats(1);
    const std::uint16_t height = stats ? stats->height : 0;
    const std::uint16_t width = stats ? stats->width : 0;
    // Assigned in place, so pointers handed out by Get still point at the manager's screen. Device
    // and virtual sizes start equal.
    m_Screen = Screen(0, width, height, width, height);
}

void ScreenManager::SetActiveScreen(std::uint32_t) {
    glViewport(0, 0, m_Screen.GetDeviceWidth(), m_Screen.GetDeviceHeight());
}

void ScreenManager::SwapBuffers(std::uint32_t) {
    if (m_pGLConfig) m_pGLConfig->SwapBuffers();
}

bool ScreenManager::GlobalToScreen(const Vector2& point, Screen*& screen, Vector2& local) {
    screen = &m_Screen;
    local = point;
    return true;
}

} // namespace mw
