#ifndef TESTS_HOSTMODULE_FRAMEWINDOW_H
#define TESTS_HOSTMODULE_FRAMEWINDOW_H

#include <cstdint>

#include "engine/screen/Window.h"

namespace hostmodule {

// Draws what a host test can check by pixel: a blue screen, a 16 x 16 red square that
// moves 8 pixels right every frame (frame 1 at x 0), and, while the stylus is down, a
// 4 x 4 white mark under it.
class FrameWindow : public mw::Window {
public:
    FrameWindow();

    void Update(std::uint32_t ms) override;
    void Draw() override;

    std::uint32_t GetFrame() const { return m_Frame; }
    void SetMark(bool visible, int x, int y) {
        m_bMark = visible;
        m_MarkX = x;
        m_MarkY = y;
    }

private:
    std::uint32_t m_Frame;
    bool m_bMark;
    int m_MarkX;
    int m_MarkY;
};

} // namespace hostmodule

#endif
