/*
 * Makes touches on screen areas act as a controller. HandleInput rebuilds the button bits from the
 * current touches, turns the d-pad part to suit the screen's orientation and writes the result
 * into the shared input object, where other code reads it as controller state. The same pass marks
 * each area up or down, and Draw uses that mark for the colour. The overlay owns its areas, and
 * their order matters: where two overlap, a touch goes to the one added first.
 */
#include "framework/ui/VirtualGamepadOverlay.h"

#include <GLES/gl.h>

#include "engine/input/Buttons.h"
#include "engine/input/ControllerState.h"
#include "engine/input/Input.h"
#include "engine/math/Real.h"
#include "engine/screen/OrthographicProjection.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"

namespace mwfw {

// Button bits, then left, top, right and bottom. Each area is 45 units square and none overlap, so
// the order of the rows does not affect which one a touch finds.
const VirtualGamepadOverlay::DefaultArea VirtualGamepadOverlay::s_DefaultLayout[8] = {
    {mw::BUTTON_DPAD_LEFT, 50, 100, 95, 145},  {mw::BUTTON_DPAD_DOWN, 100, 150, 145, 195},
    {mw::BUTTON_DPAD_RIGHT, 150, 100, 195, 145}, {mw::BUTTON_DPAD_UP, 100, 50, 145, 95},
    {mw::BUTTON_A, 250, 100, 295, 145},          {mw::BUTTON_B, 300, 100, 345, 145},
    {mw::BUTTON_LEFT_SHOULDER, 0, 50, 45, 95},   {mw::BUTTON_RIGHT_SHOULDER, 200, 50, 245, 95},
};

namespace {

// What left, right, down and up give in each orientation.
const std::uint32_t kTurnedDpad[4][4] = {
    {mw::BUTTON_DPAD_LEFT, mw::BUTTON_DPAD_RIGHT, mw::BUTTON_DPAD_DOWN, mw::BUTTON_DPAD_UP},
    {mw::BUTTON_DPAD_UP, mw::BUTTON_DPAD_DOWN, mw::BUTTON_DPAD_LEFT, mw::BUTTON_DPAD_RIGHT},
    {mw::BUTTON_DPAD_DOWN, mw::BUTTON_DPAD_UP, mw::BUTTON_DPAD_RIGHT, mw::BUTTON_DPAD_LEFT},
    {mw::BUTTON_DPAD_RIGHT, mw::BUTTON_DPAD_LEFT, mw::BUTTON_DPAD_UP, mw::BUTTON_DPAD_DOWN},
};
// Gives the columns of kTurnedDpad their meaning, so both must keep the same order.
const std::uint32_t kDpadOrder[4] = {mw::BUTTON_DPAD_LEFT, mw::BUTTON_DPAD_RIGHT, mw::BUTTON_DPAD_DOWN,
                                     mw::BUTTON_DPAD_UP};
const std::uint32_t kDpadBits =
    mw::BUTTON_DPAD_UP | mw::BUTTON_DPAD_DOWN | mw::BUTTON_DPAD_LEFT | mw::BUTTON_DPAD_RIGHT;
const int kCircleSegments = 24;

std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

// Blending on, texturing off, a shape of fixed-point vertices in one byte colour.
void DrawShape(GLenum mode, const GLfixed* xy, int count, bool down) {
    // Room for a circle's centre and rim, 26 colours, which is the largest count a caller may
    // pass; a rectangle uses 4.
    GLubyte colours[4 * (kCircleSegments + 2)];
    // Red while down and white otherwise, at about half opacity.
    const GLubyte g = down ? 0 : 255;
    for (int i = 0; i < count; ++i) {
        colours[4 * i + 0] = 255;
        colours[4 * i + 1] = g;
        colours[4 * i + 2] = g;
        colours[4 * i + 3] = 128;
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FIXED, 0, xy);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours);
    glDrawArrays(mode, 0, count);
    glDisableClientState(GL_COLOR_ARRAY);
}

} // namespace

// --- Areas ------------------------------------------------------------------------------

VirtualGamepadOverlay::ButtonArea::ButtonArea(std::uint32_t bits) : m_ButtonBits(bits), m_bDown(false) {}

VirtualGamepadOverlay::ButtonArea::~ButtonArea() {}

void VirtualGamepadOverlay::ButtonArea::Draw() {}

VirtualGamepadOverlay::RectButton::RectButton(std::uint32_t bits, const mw::Rectangle& rect)
    : ButtonArea(bits), m_Rect(rect) {}

bool VirtualGamepadOverlay::RectButton::IsPointInButton(const mw::Vector2& p) const {
    return m_Rect.left <= p.x && p.x <= m_Rect.right && m_Rect.top <= p.y && p.y <= m_Rect.bottom;
}

void VirtualGamepadOverlay::RectButton::Draw() {
    // Top left, top right, bottom left, bottom right: the order in which a triangle strip fills
    // the rectangle with two triangles. Raw values go to GL unconverted, as both sides use 16.16
    // fixed point.
    const GLfixed quad[] = {m_Rect.left.Raw(), m_Rect.top.Raw(),  m_Rect.right.Raw(), m_Rect.top.Raw(),
                            m_Rect.left.Raw(), m_Rect.bottom.Raw(), m_Rect.right.Raw(), m_Rect.bottom.Raw()};
    DrawShape(GL_TRIANGLE_STRIP, quad, 4, m_bDown);
}

VirtualGamepadOverlay::CircularButton::CircularButton(std::uint32_t bits, const mw::Vector2& centre,
                                                      mw::FixedPoint radius)
    : ButtonArea(bits), m_Centre(centre), m_Radius(radius) {}

bool VirtualGamepadOverlay::CircularButton::IsPointInButton(const mw::Vector2& p) const {
    const std::int64_t r = m_Radius.Raw();
    // Squaring would hide the sign, so a negative radius is refused here. A radius of 0 still hits
    // its exact centre.
    if (r < 0) return false;
    const std::int64_t dx = Abs64(static_cast<std::int64_t>(p.x.Raw()) - m_Centre.x.Raw());
    const std::int64_t dy = Abs64(static_cast<std::int64_t>(p.y.Raw()) - m_Centre.y.Raw());
    // Outside the square round the disc first, so that the squares below stay in 64 bits.
    if (dx > r || dy > r) return false;
    const std::uint64_t d2 = static_cast<std::uint64_t>(dx * dx) + static_cast<std::uint64_t>(dy * dy);
    // Compares squares and so needs no root; the rim counts. With radius 5, a point 3 across and 4
    // down gives 9 + 16 = 25 and hits.
    return d2 <= static_cast<std::uint64_t>(r * r);
}

void VirtualGamepadOverlay::CircularButton::Draw() {
    if (m_Radius < mw::FixedPoint()) return;
    GLfixed fan[2 * (kCircleSegments + 2)];
    fan[0] = m_Centre.x.Raw();
    fan[1] = m_Centre.y.Raw();
    // Runs one past the segment count: 25 rim points, 15 degrees apart, with the last at 360
    // closing the circle on the first. With the centre that makes 26 vertices.
    for (int i = 0; i <= kCircleSegments; ++i) {
        const mw::FixedPoint angle(360 * i / kCircleSegments);
        fan[2 * (i + 1)] = (m_Centre.x + m_Radius * mw::cos(angle)).Raw();
        fan[2 * (i + 1) + 1] = (m_Centre.y + m_Radius * mw::sin(angle)).Raw();
    }
    DrawShape(GL_TRIANGLE_FAN, fan, kCircleSegments + 2, m_bDown);
}

// --- Overlay ----------------------------------------------------------------------------

VirtualGamepadOverlay::VirtualGamepadOverlay() : m_ButtonBits(0), m_SecondWord(0) {
    SetScreen(mw::ScreenManager::Get());
}

VirtualGamepadOverlay::~VirtualGamepadOverlay() { ClearButtonArea(); }

void VirtualGamepadOverlay::AddRectButtonArea(unsigned long bits, const mw::Rectangle& rect) {
    m_Areas.push_back(new RectButton(static_cast<std::uint32_t>(bits), rect));
}

void VirtualGamepadOverlay::AddCirculaturButtonArea(unsigned long bits, const mw::Vector2& centre,
                                                    mw::FixedPoint radius) {
    m_Areas.push_back(new CircularButton(static_cast<std::uint32_t>(bits), centre, radius));
}

void VirtualGamepadOverlay::ClearButtonArea() {
    for (ButtonArea* area : m_Areas) delete area;
    m_Areas.clear();
}

void VirtualGamepadOverlay::InitializeWithDefaultLayout() {
    // Deletes the areas already there, so calling this again does not double the layout.
    ClearButtonArea();
    for (const DefaultArea& a : s_DefaultLayout)
        AddRectButtonArea(a.bits, mw::Rectangle(mw::FixedPoint(a.left), mw::FixedPoint(a.top), mw::FixedPoint(a.right),
                                                mw::FixedPoint(a.bottom)));
}

// Answers with the bits as the area was given them, not turned for the orientation. On a miss,
// bits keeps the caller's value.
bool VirtualGamepadOverlay::GetButtonForPoint(const mw::Vector2& point, unsigned long& bits) const {
    for (const ButtonArea* area : m_Areas) {
        if (area->IsPointInButton(point)) {
            bits = area->GetButtonBits();
            return true;
        }
    }
    return false;
}

std::uint32_t VirtualGamepadOverlay::TurnDpadBits(std::uint32_t bits, std::uint32_t orientation) {
    // The table has four rows; any other orientation leaves the bits as they are instead of
    // reading past it.
    if (orientation > 3) return bits;
    std::uint32_t turned = bits & ~kDpadBits;
    for (int i = 0; i < 4; ++i) {
        // Reads the old word and writes a new one, so a direction already turned is not turned
        // again. In orientation 1, left with A starts as A alone and gains up; done in place, that
        // up would then become right.
        if (bits & kDpadOrder[i]) turned |= kTurnedDpad[orientation][i];
    }
    return turned;
}

bool VirtualGamepadOverlay::HandleInput() {
    // Starts from nothing in each call, so a button is released as soon as no touch holds it.
    m_ButtonBits = 0;
    for (ButtonArea* area : m_Areas) area->SetButtonDownState(false);
    const mw::Screen* screen = m_pScreen ? m_pScreen : mw::ScreenManager::Get();
    if (screen) {
        for (const mw::Screen::MultiTouchState& touch : screen->GetTouchList()) {
            if (!touch.m_bDown) continue;
            for (ButtonArea* area : m_Areas) {
                if (!area->IsPointInButton(touch.m_CurrentPosition)) continue;
                area->SetButtonDownState(true);
                m_ButtonBits |= TurnDpadBits(area->GetButtonBits(), screen->GetOrientation());
                // One touch presses one area, the first added that holds it. Several touches add
                // up: one on left and one on A give both bits.
                break;
            }
        }
    }
    // Written even when nothing is touched, as the zero bits are what releases the buttons of the
    // call before.
    if (mw::Input* input = mw::Input::s_pInput)
        input->m_ControllerState = mw::ControllerState(m_ButtonBits, m_SecondWord);
    // Reports the input as not consumed, although it has just been changed.
    return false;
}

void VirtualGamepadOverlay::Draw() {
    mw::ApplyOrthographicProjection(this, mw::FixedPoint(), mw::FixedPoint(-1000));
    // Drawn in the order added and without a depth test, so where areas overlap the last one shows
    // on top, while the first one takes the touch.
    for (ButtonArea* area : m_Areas) area->Draw();
}

} // namespace mwfw
