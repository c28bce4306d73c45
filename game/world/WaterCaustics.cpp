/*
 * Draws a scrolling, swaying texture additively over the screen, using 16.16 fixed-point
 * arithmetic. Load must succeed before anything shows; then Advance turns elapsed time into
 * scroll, wave and scale, and Draw turns those into texture coordinates for one quad. Brightness
 * is worked out from the same clock at draw time. Load and Draw issue GL calls and so need a
 * current context, while Advance does arithmetic alone.
 */
#include "game/world/WaterCaustics.h"

#include <GLES/gl.h>

#include <string>

#include "engine/core/AutomationPrintf.h"
#include "engine/files/PathRegistry.h"
#include "engine/gl/GLTexture.h"
#include "engine/math/Real.h"
#include "engine/model/TextureFile.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"

namespace game {

namespace {

// 16.16 factors.
const std::int64_t kDegreesPerRadian = 3754939; // 57.29577
const std::int64_t kSlowSway = 21626;           // 0.33
const std::int64_t kDrift = -3276;              // -0.05 a second
const std::int64_t kSwayDepth = 3276;           // 0.05
const std::int64_t kStretch = 9830;             // 0.15
const std::int32_t kQuarter = 0x4000;
const std::int32_t kTenth = 6553;
const std::int64_t kFullTurn = std::int64_t(360) << 16;

// The product of two 16.16 values carries 32 fraction bits, so it is formed in 64 bits and shifted
// back by 16.
std::int64_t Mul(std::int64_t a, std::int64_t b) { return (a * b) >> 16; }

// sin of a clock read as radians: the degrees formed wide and brought into one turn, so
// a long-running clock cannot overflow the 16.16 angle.
mw::FixedPoint SinOfRadians(std::int64_t radiansRaw) {
    // One radian, raw 65536, becomes 3754939, about 57.3 degrees. The remainder keeps the sign of
    // a negative angle, hence the added turn below.
    std::int64_t degrees = Mul(radiansRaw, kDegreesPerRadian) % kFullTurn;
    if (degrees < 0) degrees += kFullTurn;
    return mw::sin(mw::FixedPoint::FromRaw(static_cast<std::int32_t>(degrees)));
}

} // namespace

// In this span sin(t) makes 100 full turns and sin(0.33 t) makes 33, so both are back at their
// start when the clock wraps. Changing kSlowSway means checking this again.
const mw::FixedPoint WaterCaustics::kPeriod = mw::FixedPoint::FromRaw(41177483); // 200 pi

static_assert(sizeof(GLfixed) == sizeof(std::int32_t), "the quad is handed to GL as GLfixed");

// The scale of 1 lasts until the first Advance, which brings it down to around a quarter.
WaterCaustics::WaterCaustics()
    : m_Scale(mw::FixedPoint(1), mw::FixedPoint(1)), m_bOn(false), m_QuadVertices(), m_bQuadBuilt(false) {}

WaterCaustics::~WaterCaustics() {}

bool WaterCaustics::Load(const char* name) {
    // Switched off and emptied first, so that each early return leaves the overlay off with no old
    // texture.
    m_bOn = false;
    m_pTexture.reset();
    std::string path;
    mw::PathRegistry* paths = mw::PathRegistry::sm_pInstance;
    if (!paths || !name || !paths->FindFile(paths->m_TexturePaths, name, path)) {
        mw::AutomationPrintf("WaterCaustics: no [%s]: the caustics are off\n", name ? name : "");
        return false;
    }
    mw::TextureFile file;
    if (!file.Load(path) || !file.m_pData || file.m_iWidth == 0 || file.m_iHeight == 0) {
        // Texture coordinates divide by the width: an empty texture switches the overlay off.
        mw::AutomationPrintf("WaterCaustics: [%s] has no pixels: the caustics are off\n", name);
        return false;
    }
    m_pTexture.reset(new mw::GLTexture(mw::TextureFormat::eRGB));
    m_pTexture->Allocate();
    m_pTexture->Bind();
    // Repeat is needed because the coordinates go below 0 and the scroll keeps growing past 1. The
    // setting belongs to the bound texture, so it follows Bind.
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    file.UpdateTexture(*m_pTexture);
    mw::GLTexture::UnBind();
    m_bOn = m_pTexture->GetWidth() != 0;
    return m_bOn;
}

void WaterCaustics::Advance(std::uint32_t ms) {
    // 16 ms gives 1048576 / 1000 = 1048 raw, just under 0.016 s.
    const std::int64_t dt = (static_cast<std::int64_t>(ms) << 16) / 1000;
    std::int64_t time = m_Time.Raw() + dt;
    time %= kPeriod.Raw();
    m_Time = mw::FixedPoint::FromRaw(static_cast<std::int32_t>(time));
    const mw::FixedPoint s1 = SinOfRadians(time);
    const mw::FixedPoint s2 = SinOfRadians(Mul(time, kSlowSway));
    // The drift grows by 0.05 a second; it wraps with the texture's repeat anyway.
    m_Scroll = mw::FixedPoint::FromRaw(static_cast<std::int32_t>(
        static_cast<std::uint32_t>(m_Scroll.Raw()) - static_cast<std::uint32_t>(Mul(dt, kDrift))));
    m_Wave = mw::FixedPoint::FromRaw(static_cast<std::int32_t>(Mul(s1.Raw(), kSwayDepth)));
    // The x scale runs from 0.2 to 0.3 and the y scale from 0.1 to 0.4. Neither reaches zero, so
    // the pattern never collapses or flips.
    m_Scale = mw::Vector2(mw::FixedPoint::FromRaw(static_cast<std::int32_t>(Mul(s1.Raw(), kSwayDepth) + kQuarter)),
                          mw::FixedPoint::FromRaw(static_cast<std::int32_t>(Mul(s2.Raw(), kStretch) + kQuarter)));
}

mw::FixedPoint WaterCaustics::Brightness(mw::FixedPoint time) {
    const std::int64_t s = SinOfRadians(time.Raw()).Raw();
    // Maps the sine from -1..1 to 0..1. A sine of 1 gives half = 65536 and the result 6553 (0.1);
    // a sine of -1 gives half = 0 and 13106 (0.2).
    const std::int64_t half = (s + 0x10000) / 2;
    return mw::FixedPoint::FromRaw(static_cast<std::int32_t>(Mul(0x10000 - half, kTenth) + kTenth));
}

void WaterCaustics::Draw(const mw::Rectangle& view) {
    if (!m_bOn || !m_pTexture) return;
    // The quad keeps the screen size of its first draw.
    static const GLushort indices[6] = {0, 1, 3, 3, 1, 2};
    if (!m_bQuadBuilt) {
        const mw::Screen* screen = mw::ScreenManager::Get();
        const double w = screen ? screen->GetVirtualWidth() : 0;
        const double h = screen ? screen->GetVirtualHeight() : 0;
        const GLfixed W = static_cast<GLfixed>(w * 65536.0);
        const GLfixed H = static_cast<GLfixed>(h * 65536.0);
        const GLfixed corners[8] = {0, 0, 0, H, W, H, W, 0};
        for (int i = 0; i < 8; ++i) m_QuadVertices[i] = corners[i];
        m_bQuadBuilt = true;
    }
    // The divisor is a plain integer, so the quotient stays 16.16: with a width of 256, a
    // view.left of 512.0 shifts the pattern by 1.0, one whole repeat.
    const std::int64_t du =
        m_Scroll.Raw() + (static_cast<std::int64_t>(view.left.Raw()) / (2 * static_cast<std::int64_t>(m_pTexture->GetWidth())));
    const std::int64_t dv = m_Wave.Raw();
    // In the order of the quad's corners, so the pattern scales about the screen's centre. With a
    // scale of 0.25 and du at 1.0, u runs from 0.75 to 1.25.
    const int signs[8] = {-1, -1, -1, 1, 1, 1, 1, -1};
    GLfixed texcoords[8];
    for (int i = 0; i < 8; i += 2) {
        texcoords[i] = static_cast<GLfixed>(signs[i] * static_cast<std::int64_t>(m_Scale.x.Raw()) + du);
        texcoords[i + 1] = static_cast<GLfixed>(signs[i + 1] * static_cast<std::int64_t>(m_Scale.y.Raw()) + dv);
    }
    const GLfixed b = Brightness(m_Time).Raw();

    m_pTexture->Bind();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Source and destination are added unscaled, so the strength comes from the colour b alone and
    // alpha has no effect.
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4x(b, b, b, 0x10000);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glVertexPointer(2, GL_FIXED, 0, m_QuadVertices);
    glTexCoordPointer(2, GL_FIXED, 0, texcoords);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // The current colour outlives this call; left at b it would darken later draws that set none.
    glColor4x(0x10000, 0x10000, 0x10000, 0x10000);
    mw::GLTexture::UnBind();
}

} // namespace game
