/*
 * Holds a window's place, size, depth, visibility and open state, and takes a default size from
 * its screen. Update does nothing here and HandleInput reports false.
 */
#include "engine/screen/Window.h"

#include "engine/screen/Screen.h"

namespace mw {

MW_DEFINE_RTTI(mw::Window, "mw::Window", mw::RTTIBase)

Window::Window()
    : m_WindowState(eClosed), m_Position(), m_Size(), m_Depth(), m_pScreen(nullptr), m_bVisible(true),
      m_bCentredOrigin(false) {}

Window::~Window() {}

void Window::Update(std::uint32_t) {}

// Goes straight to eOpen; a window already in eOpening is left to finish. Close likewise acts only
// on those two states.
void Window::Open() {
    if (m_WindowState != eOpening && m_WindowState != eOpen) m_WindowState = eOpen;
}

void Window::Close() {
    if (m_WindowState == eOpening || m_WindowState == eOpen) m_WindowState = eClosed;
}

std::uint32_t Window::GetWindowState() { return m_WindowState; }

void Window::SetSize(const Vector2& size) { m_Size = size; }
Vector2 Window::GetSize() const { return m_Size; }
void Window::SetPosition(const Vector2& position) { m_Position = position; }
Vector2 Window::GetPosition() const { return m_Position; }
void Window::SetDepth(FixedPoint depth) { m_Depth = depth; }
FixedPoint Window::GetDepth() const { return m_Depth; }
void Window::SetVisible(bool visible) { m_bVisible = visible; }
bool Window::GetVisible() const { return m_bVisible; }

void Window::SetScreen(Screen* screen) {
    m_pScreen = screen;
    // A zero size counts as not set yet, so a size given earlier survives a change of screen.
    if (!screen || m_Size != Vector2()) return;
    const Rectangle& r = screen->m_VirtualPixelMapping;
    const FixedPoint w = r.right - r.left;
    const FixedPoint h = r.bottom - r.top;
    // Whole-pixel magnitudes of the unturned mapping: edges at 480 and 0 still give a width of
    // 480.
    m_Size = Vector2(FixedPoint((w < FixedPoint() ? -w : w).ToInt()), FixedPoint((h < FixedPoint() ? -h : h).ToInt()));
}

Screen* Window::GetScreen() const { return m_pScreen; }

bool Window::HandleInput() { return false; }

} // namespace mw
