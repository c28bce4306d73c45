/*
 * Draws a textured stamp with the fixed-point calls of OpenGL ES 1. SetRoundBrush builds the shape
 * in client memory and SetTextureFromFile loads the picture; PushBrushContext then points GL at
 * both, DrawBrush draws one stamp for each position, and PopBrushContext puts the blend state back
 * and switches the rest off. GL is given raw addresses into the shape's vectors, so the shape must
 * not be rebuilt or released between the push and the last draw.
 */
#include "framework/canvas/TextureBrush.h"

#include <GLES/gl.h>

#include <string>

#include "engine/files/PathRegistry.h"
#include "engine/model/TextureFile.h"

namespace mwfw {

namespace {

using mw::FixedPoint;

const FixedPoint kOne = FixedPoint(1);
// The texture pattern moves one repeat every 15 pixels of stamp position.
const FixedPoint kPatternTravel = FixedPoint(15);

// cos of 0, 11.25, ..., 90 degrees.
const std::int32_t kQuarterCos[9] = {0x10000, 0xFB14, 0xEC83, 0xD4DB, 0xB504, 0x8E39, 0x61F7, 0x31F1, 0};

// The unit circle at k x 11.25 degrees (k from 0 to 31), from the quarter table with the
// signs of its quadrant.
void UnitCircle(int k, FixedPoint& x, FixedPoint& y) {
    // For k = 10 the quadrant is 1 and the step 2, so c is 0xEC83 and s is 0x61F7; x = -s and y =
    // c give about (-0.383, 0.924), the point at 112.5 degrees.
    const int quadrant = k / 8, step = k % 8;
    const FixedPoint c = FixedPoint::FromRaw(kQuarterCos[step]);
    // The sine of an angle is the cosine of 90 degrees minus it, so the same table is read from
    // its other end. Step 0 reads entry 8, which is why the table has nine entries and not eight.
    const FixedPoint s = FixedPoint::FromRaw(kQuarterCos[8 - step]);
    switch (quadrant) {
    case 0: x = c; y = s; break;
    case 1: x = -s; y = c; break;
    case 2: x = -c; y = -s; break;
    default: x = s; y = -c; break;
    }
}

// (k, k + 1, centre) around the rim.
std::vector<std::uint8_t> RoundTriangles() {
    std::vector<std::uint8_t> t;
    // The modulo closes the rim: k = 31 gives (31, 0, 32). Index 32 is the centre, which
    // SetRoundBrush must therefore append after the 32 rim vertices.
    for (std::uint8_t k = 0; k < 32; ++k) t.insert(t.end(), {k, static_cast<std::uint8_t>((k + 1) % 32), 32});
    return t;
}

} // namespace

TextureBrush::TextureBrush() : m_tTexture(mw::TextureFormat::eRGBA) {}

TextureBrush::~TextureBrush() { ReleaseStamp(); }

void TextureBrush::ReleaseStamp() {
    // Swapping with a temporary hands the old buffer to it to be freed; clear() would keep the
    // capacity.
    std::vector<FixedPoint>().swap(m_pStampVertices);
    std::vector<FixedPoint>().swap(m_pStampTexCoords);
    std::vector<std::uint8_t>().swap(m_pStampTriangles);
    m_iStampVertexCount = 0;
    // A triangle count of zero is what makes DrawBrush return before it touches the arrays.
    m_iStampTriangleCount = 0;
}

void TextureBrush::SetRoundBrush(FixedPoint radius) {
    ReleaseStamp();
    m_pStampVertices.reserve(kRoundVertices * 3u);
    m_pStampTexCoords.reserve(kRoundVertices * 2u);
    for (int k = 0; k < 32; ++k) {
        FixedPoint x, y;
        UnitCircle(k, x, y);
        m_pStampVertices.insert(m_pStampVertices.end(), {x * radius, y * radius, FixedPoint()});
        // The circle runs from -1 to 1, so adding one gives texture coordinates from 0 to 2
        // whatever the radius: the rim point at 0 degrees gets (2, 1) and the centre (1, 1).
        m_pStampTexCoords.insert(m_pStampTexCoords.end(), {x + kOne, y + kOne});
    }
    m_pStampVertices.insert(m_pStampVertices.end(), {FixedPoint(), FixedPoint(), FixedPoint()});
    m_pStampTexCoords.insert(m_pStampTexCoords.end(), {kOne, kOne});
    m_pStampTriangles = RoundTriangles();
    m_iStampVertexCount = kRoundVertices;
    m_iStampTriangleCount = kRoundTriangles;
    m_Radius = radius;
}

bool TextureBrush::SetTextureFromFile(const char* name) {
    const mw::PathRegistry* registry = mw::PathRegistry::sm_pInstance;
    std::string path;
    if (!name || !registry || !registry->FindFile(registry->m_TexturePaths, std::string(name) + ".tex", path)) return false;
    mw::TextureFile file;
    if (!file.Load(path)) return false;
    // The old picture is dropped only now, after the new file has loaded, so the failures above
    // leave it in use.
    m_tTexture.Free();
    switch (file.m_Format) {
    case mw::PixelFormat::eRGBA4444:
    case mw::PixelFormat::eRGBA4444_1:
    case mw::PixelFormat::eRGBA5551: m_tTexture.Initialize(mw::TextureFormat::eRGBA); break;
    case mw::PixelFormat::eRGB565: m_tTexture.Initialize(mw::TextureFormat::eRGB); break;
    default: break;
    }
    m_tTexture.Allocate();
    file.UpdateTexture(m_tTexture);
    return true;
}

void TextureBrush::ResetImpl() { ReleaseStamp(); }

void TextureBrush::PushBrushContext() {
    // The blend state has to be read before the lines below change it; PopBrushContext restores
    // from these three values.
    glGetIntegerv(GL_BLEND_SRC, &m_SavedBlend[0]);
    glGetIntegerv(GL_BLEND_DST, &m_SavedBlend[1]);
    m_SavedBlend[2] = glIsEnabled(GL_BLEND);
    // At full alpha the stamp simply replaces what is under it, so blending is switched off.
    if (GetAlphaParam().m_Value == kOne) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // While a buffer object is bound, GL takes the pointers given below, and the index pointer in
    // DrawBrush, as offsets into that buffer and not as addresses.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    // Stride 0 means tightly packed, so GL reads the FixedPoint elements directly as 32-bit 16.16
    // values.
    glVertexPointer(3, GL_FIXED, 0, m_pStampVertices.empty() ? nullptr : m_pStampVertices.data());
    glTexCoordPointer(2, GL_FIXED, 0, m_pStampTexCoords.empty() ? nullptr : m_pStampTexCoords.data());
    glEnable(GL_TEXTURE_2D);
    m_tTexture.Bind();
    // Wrap modes belong to the bound texture, so they are set after Bind. Repeating is needed
    // because the coordinates reach 2 and DrawBrush shifts them further.
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void TextureBrush::PopBrushContext() {
    glDisable(GL_TEXTURE_2D);
    // The blend state goes back as the segment found it.
    glBlendFunc(static_cast<GLenum>(m_SavedBlend[0]), static_cast<GLenum>(m_SavedBlend[1]));
    if (m_SavedBlend[2])
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    mw::GLTexture::UnBind();
    // The current colour outlives the draw calls; without this reset, the alpha of the last stamp
    // would tint whatever is drawn next.
    glColor4x(kOne.Raw(), kOne.Raw(), kOne.Raw(), kOne.Raw());
}

void TextureBrush::DrawBrush(FixedPoint x, FixedPoint y) {
    const StampValues v = EvaluateStamp();
    m_tExitRect = mw::Rectangle(x - m_Radius, y - m_Radius, x + m_Radius, y + m_Radius);
    // The area is invalidated before the shape is checked, so a brush without a stamp still
    // reports it.
    Invalidate(m_tExitRect);
    if (m_iStampTriangleCount == 0) return;
    const bool scaled = GetScaleParam().m_eMode != BrushParam::eNone;
    const bool turned = GetRotationParam().m_eMode != BrushParam::eNone;

    glColor4x(kOne.Raw(), kOne.Raw(), kOne.Raw(), v.alpha.Raw());
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    // A stamp at x = 30 shifts the pattern by 2 repeats and one at x = 5 by a third of a repeat.
    // GL applies the last matrix call first, so coordinates are turned about the texture's origin,
    // then scaled, then shifted.
    glTranslatex((x / kPatternTravel).Raw(), (y / kPatternTravel).Raw(), m_Depth.Raw());
    if (scaled) glScalex(v.scale.Raw(), v.scale.Raw(), kOne.Raw());
    if (turned) glRotatex(v.rotation.Raw(), 0, 0, kOne.Raw());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The stamp is placed by its own translation and scale alone; the caller's modelview matrix is
    // set aside until the pop.
    glLoadIdentity();
    glTranslatex(x.Raw(), y.Raw(), m_Depth.Raw());
    if (scaled) glScalex(v.scale.Raw(), v.scale.Raw(), kOne.Raw());
    // The disc has 32 triangles, so 96 byte-sized indices are read.
    glDrawElements(GL_TRIANGLES, m_iStampTriangleCount * 3, GL_UNSIGNED_BYTE, m_pStampTriangles.data());
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

} // namespace mwfw
