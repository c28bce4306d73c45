/*
 * Fades the screen by drawing a blended quad over it, with the level as alpha. FadeOut and FadeIn
 * set a target and a rate through StartFade, Update derives the level from the host's clock, and
 * Draw shows it. A rate of 0 marks that no fade is running, so every path that ends a fade clears
 * it.
 */
#include "engine/screen/Fader.h"

#include <GLES/gl.h>

#include "engine/core/GameHost.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"

namespace mw {

namespace {

// Without a game host the clock stands at 0 and a timed fade makes no progress.
std::uint32_t Now() { return GameHost::s_pGameHost ? GameHost::s_pGameHost->m_CurrentTime : 0u; }

std::int16_t WholePixels(FixedPoint v) {
    const FixedPoint a = v < FixedPoint() ? -v : v;
    return static_cast<std::int16_t>(a.ToInt());
}

} // namespace

Fader::Fader()
    : m_QuadOrientation(0), m_Quad(), m_Rate(), m_Level(), m_TargetLevel(), m_StartLevel(), m_StartTime(0),
      m_Red(), m_Green(), m_Blue() {
    SetupVertices();
}

Fader::~Fader() {}

void Fader::SetupVertices() {
    const Screen* screen = ScreenManager::Get();
    std::int16_t w = 0;
    std::int16_t h = 0;
    m_QuadOrientation = 0;
    if (screen) {
        const Rectangle& r = screen->m_VirtualPixelMapping;
        m_QuadOrientation = screen->GetOrientation();
        // Orientations 1 and 2 swap the sides: a 320 x 480 mapping gives a quad 480 wide and 320
        // high.
        const bool quarterTurn = m_QuadOrientation == 1 || m_QuadOrientation == 2;
        w = WholePixels(quarterTurn ? r.bottom - r.top : r.right - r.left);
        h = WholePixels(quarterTurn ? r.right - r.left : r.bottom - r.top);
    }
    const std::int16_t quad[18] = {0, 0, 0, w, 0, 0, 0, h, 0, 0, h, 0, w, 0, 0, w, h, 0};
    for (int i = 0; i < 18; ++i) m_Quad[i] = quad[i];
}

void Fader::StartFade(FixedPoint target, std::uint16_t ms) {
    // Starts from the present level, so reversing a fade midway causes no jump, yet it still takes
    // the full ms.
    m_StartLevel = m_Level;
    m_TargetLevel = target;
    // The level's 16.16 quotient by ms, with ms widened so that durations of 32768 ms
    // and more (beyond 16.16) still give the right sign and size.
    const std::int64_t dividend = static_cast<std::int64_t>((target - m_Level).Raw()) * (static_cast<std::int64_t>(1) << 32);
    const std::int64_t divisor = static_cast<std::int64_t>(ms) << 16;
    // From 0 to 1.0 over 1000 ms the raw rate is 65 (65.536 rounded down), so the target is
    // reached after 1009 ms.
    m_Rate = FP_RAW(WrapTo32((dividend / divisor) >> 16));
    m_StartTime = Now();
}

void Fader::FadeOut(std::uint16_t ms) {
    // Handled apart because StartFade divides by ms; clearing the rate also stops a fade already
    // running.
    if (ms == 0) {
        m_Level = FixedPoint(1);
        m_Rate = FixedPoint();
        return;
    }
    StartFade(FixedPoint(1), ms);
}

void Fader::FadeIn(std::uint16_t ms) {
    if (ms == 0) {
        m_Level = FixedPoint();
        m_Rate = FixedPoint();
        return;
    }
    StartFade(FixedPoint(), ms);
}

void Fader::Update(std::uint32_t) {
    const Screen* screen = ScreenManager::Get();
    // Checked ahead of the early return, so the quad follows a rotation even when no fade runs.
    if (screen && screen->GetOrientation() != m_QuadOrientation) SetupVertices();
    if (m_Rate == FixedPoint()) return;
    // Recomputed from the start of the fade, so uneven frames do not drift; 64-bit, so a
    // long elapsed time cannot overflow before the target is reached.
    const std::uint32_t elapsed = Now() - m_StartTime;
    const std::int64_t level = static_cast<std::int64_t>(m_StartLevel.Raw()) +
                               static_cast<std::int64_t>(m_Rate.Raw()) * static_cast<std::int64_t>(elapsed);
    const std::int64_t target = m_TargetLevel.Raw();
    // The rate's sign tells which side the target is approached from; an overshoot lands exactly
    // on the target.
    if ((m_Rate > FixedPoint() && level >= target) || (m_Rate < FixedPoint() && level <= target)) {
        m_Level = m_TargetLevel;
        m_Rate = FixedPoint();
        return;
    }
    // The cast fits, as the level still lies between the start and the target.
    m_Level = FP_RAW(static_cast<std::int32_t>(level));
}

void Fader::Draw() {
    // At level 0 the quad would be invisible, so GL is not touched at all.
    if (m_Level == FixedPoint()) return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    // m_Quad is passed as a client address, so no array buffer may be bound here.
    glVertexPointer(3, GL_SHORT, 0, m_Quad);
    glColor4x(m_Red.Raw(), m_Green.Raw(), m_Blue.Raw(), m_Level.Raw());
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // Only the matrix is restored: blending and the vertex array stay enabled, depth test and
    // texturing disabled.
    glPopMatrix();
}

} // namespace mw
