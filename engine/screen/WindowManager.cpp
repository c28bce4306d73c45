#include "engine/screen/WindowManager.h"

#include <GLES/gl.h>

#include <algorithm>

#include "engine/core/GameHost.h"
#include "engine/screen/OrthographicProjection.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/Window.h"

namespace mw {

WindowManager* WindowManager::sm_pInstance = nullptr;

namespace {

// Windows draw depths 0 to 1000.0, both ends included: the deepest panel a scene places
// stands at 1000.0, on the box's far face. A driver may clip what lies within one step of
// its depth buffer of that face (about 0.015 on a 16-bit buffer), so the face stands one
// whole depth further out; nothing is placed between 1000.0 and 1001.0.
const FixedPoint kFarPlane = FixedPoint(-1001);

} // namespace

void WindowManager::Create() {
    if (sm_pInstance) return;
    sm_pInstance = new WindowManager;
    sm_pInstance->Initialize();
}

void WindowManager::Destroy() {
    delete sm_pInstance;
    sm_pInstance = nullptr;
}

WindowManager::WindowManager() : m_Translation(), m_Profiler("Test") {
    m_ClearColor[0] = FixedPoint();
    m_ClearColor[1] = FixedPoint();
    m_ClearColor[2] = FixedPoint();
    // GL clamps 255.0 to 1.0: opaque black.
    m_ClearColor[3] = FixedPoint(255);
}

WindowManager::~WindowManager() {}

void WindowManager::Initialize() {}

void WindowManager::OpenWindow(Window* window, bool top) {
    (top ? m_TopWindows : m_NormalWindows).push_back(window);
    if (window) window->Open();
}

void WindowManager::CloseWindow(Window* window) {
    WindowList::iterator it = std::find(m_NormalWindows.begin(), m_NormalWindows.end(), window);
    if (it != m_NormalWindows.end()) {
        m_NormalWindows.erase(it);
    } else {
        it = std::find(m_TopWindows.begin(), m_TopWindows.end(), window);
        if (it != m_TopWindows.end()) m_TopWindows.erase(it);
    }
    if (window) window->Close();
}

bool WindowManager::IsInList(const Window* window) const {
    return std::find(m_NormalWindows.begin(), m_NormalWindows.end(), window) != m_NormalWindows.end() ||
           std::find(m_TopWindows.begin(), m_TopWindows.end(), window) != m_TopWindows.end();
}

void WindowManager::HandleInput() {
    // Each walk runs over a copy taken just before it; a window closed meanwhile (its
    // owner may have deleted it) is passed over.
    const WindowList top = m_TopWindows;
    for (WindowList::const_reverse_iterator it = top.rbegin(); it != top.rend(); ++it) {
        if (*it && IsInList(*it) && (*it)->HandleInput()) return;
    }
    const WindowList normal = m_NormalWindows;
    for (WindowList::const_reverse_iterator it = normal.rbegin(); it != normal.rend(); ++it) {
        if (*it && IsInList(*it) && (*it)->HandleInput()) return;
    }
}

void WindowManager::UpdateList(WindowList& list) {
    const std::uint32_t delta = GameHost::s_pGameHost ? GameHost::s_pGameHost->m_DeltaTime : 0u;
    // A null placeholder after the window being updated marks the walk's place: the
    // window may remove its own node (or any other) and the walk still goes on.
    WindowList::iterator it = list.begin();
    while (it != list.end()) {
        Window* window = *it;
        if (!window) {
            ++it;
            continue;
        }
        WindowList::iterator mark = list.insert(std::next(it), nullptr);
        window->Update(delta);
        it = list.erase(mark);
    }
}

void WindowManager::Update(std::uint32_t) {
    UpdateList(m_NormalWindows);
    UpdateList(m_TopWindows);
}

void WindowManager::Clear() {
    glClearColorx(m_ClearColor[0].Raw(), m_ClearColor[1].Raw(), m_ClearColor[2].Raw(), m_ClearColor[3].Raw());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void WindowManager::DrawList(const WindowList& list) {
    const WindowList windows = list;
    for (Window* window : windows) {
        if (!window || !IsInList(window) || !window->GetVisible()) continue;
        if (ScreenManager* manager = ScreenManager::GetPtr()) {
            const Screen* screen = window->GetScreen();
            manager->SetActiveScreen(screen ? screen->GetId() : 0u);
        }
        // Every window orders only its own contents.
        glClear(GL_DEPTH_BUFFER_BIT);
        window->Draw();
    }
}

void WindowManager::Draw() {
    ApplyOrthographicProjection(ScreenManager::Get(), FixedPoint(), kFarPlane);
    glShadeModel(GL_FLAT);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatex(m_Translation.x.Raw(), m_Translation.y.Raw(), m_Translation.z.Raw());
    DrawList(m_NormalWindows);
    DrawList(m_TopWindows);
}

} // namespace mw
