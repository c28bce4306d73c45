/*
 * Paints a test picture from plain coloured rectangles, its moving part placed by a count that
 * Update raises and Draw only reads, so drawing again without an update repeats the position.
 */
#include "tests/hostmodule/FrameWindow.h"

#include <GLES/gl.h>

#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"

namespace hostmodule {

namespace {

void FillRect(int x, int y, int w, int h, GLfixed r, GLfixed g, GLfixed b) {
    // Corners go in strip order, and the array need only live until glDrawArrays returns, which
    // has read it by then.
    const GLshort quad[] = {static_cast<GLshort>(x),     static_cast<GLshort>(y),
                            static_cast<GLshort>(x + w), static_cast<GLshort>(y),
                            static_cast<GLshort>(x),     static_cast<GLshort>(y + h),
                            static_cast<GLshort>(x + w), static_cast<GLshort>(y + h)};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_SHORT, 0, quad);
    glColor4x(r, g, b, 0x10000);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace

FrameWindow::FrameWindow() : m_Frame(0), m_bMark(false), m_MarkX(0), m_MarkY(0) {
    SetScreen(mw::ScreenManager::Get());
}

void FrameWindow::Update(std::uint32_t) { ++m_Frame; }

void FrameWindow::Draw() {
    const int width = m_Size.x.ToInt();
    const int height = m_Size.y.ToInt();
    // With no depth test, later rectangles cover earlier ones, so the background must come first.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    FillRect(0, 0, width, height, 0, 0, 0x10000);
    // The modulus keeps the square wholly on screen: at width 320, frame 39 gives 304 and frame 40
    // wraps to 7. Narrow widths take 0, as 15 would divide by zero.
    const int x = width > 16 ? static_cast<int>(((m_Frame - 1) * 8u) % static_cast<unsigned>(width - 15)) : 0;
    FillRect(x, 0, 16, 16, 0x10000, 0, 0);
    if (m_bMark) FillRect(m_MarkX - 2, m_MarkY - 2, 4, 4, 0x10000, 0x10000, 0x10000);
}

} // namespace hostmodule
