/*
 * Keeps a paintable picture in a GL texture, with a second texture as one-step undo and a pixel
 * buffer in main memory for fills, colour lookups, files and copies. Initialize sizes the three;
 * BeginPaint then puts the current texture on the render target, the draw calls paint in canvas
 * units, and EndPaint restores the matrices and viewport. Drawing marks the buffer stale, and
 * pixel operations first go through CaptureBuffer, which reads the picture back if needed. Edits
 * made in the buffer reach the screen through SendBuffer, which uploads it whole, so capturing has
 * to come before editing and sending.
 */
#include "framework/canvas/Canvas.h"

#include <GLES/gl.h>

#include <algorithm>

#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/files/PathRegistry.h"
#include "engine/math/Real.h"
#include "engine/screen/CopyTexture.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "framework/canvas/ThumbnailFile.h"

namespace mwfw {

namespace {

using mw::FixedPoint;
using mw::GLTexture;
using mw::PixelFormat;
using mw::Rectangle;
using mw::TextureFormat;
using mw::Vector3;

const FixedPoint kOne = FixedPoint(1);
// 0.706985 and 57.2958 (radians to degrees) as 16.16.
const FixedPoint kOctagonCorner = FixedPoint::FromRaw(46333);
const FixedPoint kDegreesPerRadian = FixedPoint::FromRaw(0x394BBB);
// The test passes on strictly greater alpha, so texels at or below this value leave the picture
// untouched.
const GLfixed kAlphaTestReference = 0x28F; // 0.01
const std::uint32_t kBoundsSeries = 0x8150602Fu;
const std::uint32_t kCurrentSequence = 0xB88B88E1u;

// Eight triangles covering the ten outline points in the order DrawCapsule lists them: 0 to 4 form
// the cap at the far end, 5 to 9 the cap at the start, and 0, 4, 5, 9 the body. Reordering the
// points there breaks these indices.
const GLubyte kCapsuleTriangles[24] = {0, 1, 2, 2, 3, 4, 0, 2, 4, 0, 4, 5, 0, 5, 9, 5, 7, 9, 5, 6, 7, 7, 8, 9};
// Splits a quad along the diagonal from corner 0 to corner 2, so the corners must be listed going
// round the edge, as Clear does.
const GLubyte kQuadTriangles[6] = {0, 1, 2, 0, 2, 3};
const GLubyte kOneTriangle[3] = {0, 1, 2};

// The one GL layout that takes uploads of a buffer layout.
TextureFormat::eTextureFormat TextureFormatFor(PixelFormat::ePixelFormat pixelFormat,
                                               TextureFormat::eTextureFormat requested) {
    // GL ES accepts 5-6-5 pixels just with an RGB texture and 4-4-4-4 pixels just with RGBA, so
    // for these the caller's choice is overridden. Other layouts keep the requested format.
    switch (pixelFormat) {
    case PixelFormat::eRGB565: return TextureFormat::eRGB;
    case PixelFormat::eRGBA4444:
    case PixelFormat::eRGBA4444_1: return TextureFormat::eRGBA;
    default: return requested;
    }
}

// Distance in whole pixels, taken without sign so that a mapping that runs right to left or bottom
// to top still gives a size: 480 to 0 gives 480.
std::uint16_t ScreenPixels(FixedPoint a, FixedPoint b) {
    const FixedPoint d = b - a;
    return static_cast<std::uint16_t>((d < FixedPoint() ? -d : d).ToInt());
}

// Rows of any width go up without padding.
class UnpackAlignment {
public:
    // GL otherwise expects rows to start on multiples of the saved alignment. At 4, a row of three
    // 16-bit pixels (6 bytes) would be read as 8 and each following row would shift. Keep the
    // object alive until the upload is done.
    UnpackAlignment() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_Saved);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~UnpackAlignment() { glPixelStorei(GL_UNPACK_ALIGNMENT, m_Saved); }

private:
    GLint m_Saved = 4;
};

// The projection the render target draws its texture under: the target's pixels with y
// down over a viewport of the target, model-view identity. Put back when it ends.
class TargetProjection {
public:
    // Passing the height as bottom and 0 as top is what turns y downward. The viewport is not on a
    // matrix stack, so it is saved by hand before being changed.
    TargetProjection(std::uint32_t width, std::uint32_t height) {
        glGetIntegerv(GL_VIEWPORT, m_Viewport);
        glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrthox(0, FixedPoint(width).Raw(), FixedPoint(height).Raw(), 0, 0, FixedPoint(-1000).Raw());
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
    }
    // A pop acts on the stack chosen by glMatrixMode, so the mode is set ahead of both pops.
    // Model-view is left as the current mode, which the drawing code expects.
    ~TargetProjection() {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glViewport(m_Viewport[0], m_Viewport[1], m_Viewport[2], m_Viewport[3]);
    }

private:
    GLint m_Viewport[4] = {0, 0, 0, 0};
};

// The blending rule of the drawing operations: alpha 1.0 draws without blending; other
// alphas blend over the picture, or with replace write colour x alpha in place. The blend
// state found is put back afterwards, so that later stamps keep their own.
class BlendScope {
public:
    // The state has to be read before it is changed below. At alpha 1.0 the replace flag makes no
    // difference, because unblended drawing overwrites anyway.
    BlendScope(FixedPoint alpha, bool replace) : m_bWasOn(glIsEnabled(GL_BLEND) == GL_TRUE) {
        glGetIntegerv(GL_BLEND_SRC, &m_Source);
        glGetIntegerv(GL_BLEND_DST, &m_Destination);
        if (alpha == kOne) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            // At alpha 0.5, a colour of 0.8 over a stored 0.2 gives 0.8 x 0.5 + 0.2 x 0.5 = 0.5.
            // With replace the stored part drops out and 0.4 is written.
            glBlendFunc(GL_SRC_ALPHA, replace ? GL_ZERO : GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    // For Clear: the quad's colour and alpha replace what is there.
    explicit BlendScope(FixedPoint alpha) : m_bWasOn(glIsEnabled(GL_BLEND) == GL_TRUE) {
        glGetIntegerv(GL_BLEND_SRC, &m_Source);
        glGetIntegerv(GL_BLEND_DST, &m_Destination);
        if (alpha == kOne) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            // The source goes in unscaled: colour 0.8 at alpha 0.5 is stored as 0.8 with alpha
            // 0.5, where the replace rule of the other constructor would store 0.4.
            glBlendFunc(GL_ONE, GL_ZERO);
        }
    }
    // The factors are put back even when blending was off, since GL keeps them regardless and a
    // later enable would pick them up.
    ~BlendScope() {
        glBlendFunc(static_cast<GLenum>(m_Source), static_cast<GLenum>(m_Destination));
        if (m_bWasOn)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
    }

private:
    bool m_bWasOn;
    GLint m_Source = GL_SRC_ALPHA;
    GLint m_Destination = GL_ONE_MINUS_SRC_ALPHA;
};

// The client state an untextured canvas draw relies on, whatever an earlier draw left.
void UseVertexArrayOnly() {
    // With a buffer object bound, GL would take the pointers given to glVertexPointer and
    // glDrawElements as offsets into it, not as addresses of the arrays used here.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // An enabled colour array would override the single colour that SetColour sets.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glMatrixMode(GL_MODELVIEW);
}

// FixedPoint's raw value is 16.16, the same as GLfixed, so it is passed without conversion.
void SetColour(const Vector3& colour, FixedPoint alpha) { glColor4x(colour.x.Raw(), colour.y.Raw(), colour.z.Raw(), alpha.Raw()); }

// The current colour outlives a draw. Opaque white keeps a later textured draw that modulates by
// it from being tinted.
void ResetColour() { glColor4x(kOne.Raw(), kOne.Raw(), kOne.Raw(), kOne.Raw()); }

} // namespace

// The textures and the draw texture are built from m_eTextureFormat after it has been adapted to
// the pixel format, so the class must declare that member ahead of them. The size stays 0 until
// Initialize.
Canvas::Canvas(PixelFormat::ePixelFormat pixelFormat, TextureFormat::eTextureFormat textureFormat)
    : m_ePixelFormat(pixelFormat), m_eTextureFormat(TextureFormatFor(pixelFormat, textureFormat)), m_tRenderTarget(0),
      m_tTextureA(m_eTextureFormat), m_tTextureB(m_eTextureFormat), m_pCurrentTexture(&m_tTextureA),
      m_pUndoTexture(&m_tTextureB), m_iWidth(0), m_iHeight(0), m_tBuffer(), m_tDrawTexture(m_eTextureFormat),
      m_tTextureFile(), m_bBufferStale(false), m_bPainting(false), m_SavedViewport{0, 0, 0, 0} {
    if (GLTexture::GLFormatOf(m_eTextureFormat) != GLTexture::GLFormatOf(textureFormat))
        mw::AutomationPrintf("Canvas: texture format %u cannot take pixel format %u; using %u\n",
                             static_cast<unsigned>(textureFormat), static_cast<unsigned>(pixelFormat),
                             static_cast<unsigned>(m_eTextureFormat));
}

Canvas::~Canvas() { m_tBuffer.Release(); }

PixelFormat::ePixelFormat Canvas::UploadType() const {
    // Layout 0 is RGBA bytes in memory, so it goes up as bytes, the same order it is read.
    return m_ePixelFormat == PixelFormat::eRGBA4444 ? PixelFormat::eUnsignedByte : m_ePixelFormat;
}

// The picture is the smaller of the request and the screen on each axis, while the textures are
// sized from the request rounded up to powers of two. Asking for 480x320 on a 320x480 screen gives
// a 320x320 canvas in 512x512 textures.
void Canvas::Initialize(std::uint16_t width, std::uint16_t height) {
    m_tTextureA.Allocate();
    m_tTextureB.Allocate();

    std::uint16_t screenW = 0, screenH = 0;
    // Without a screen both sizes stay 0, and so does the canvas.
    if (const mw::Screen* screen = mw::ScreenManager::Get()) {
        const Rectangle& m = screen->m_VirtualPixelMapping;
        screenW = ScreenPixels(m.left, m.right);
        screenH = ScreenPixels(m.top, m.bottom);
    }
    m_iWidth = std::min(screenW, width);
    m_iHeight = std::min(screenH, height);
    if (!m_tBuffer.Allocate(m_ePixelFormat, m_iWidth, m_iHeight))
        mw::AutomationPrintf("Canvas::Initialize: pixel format %u is not a canvas layout\n",
                             static_cast<unsigned>(m_ePixelFormat));

    const std::uint16_t tw = static_cast<std::uint16_t>(mw::RoundUpToPowerOf2(width));
    const std::uint16_t th = static_cast<std::uint16_t>(mw::RoundUpToPowerOf2(height));
    // Both textures get the same starting picture, so an Undo made before any CacheUndo shows that
    // picture too.
    for (GLTexture* t : {&m_tTextureA, &m_tTextureB}) {
        t->Initialize(m_eTextureFormat);
        t->Update(tw, th, UploadType(), nullptr);
        if (!m_tBuffer.Empty()) {
            UnpackAlignment rows;
            t->UpdateSubRegion(0, 0, m_iWidth, m_iHeight, UploadType(), m_tBuffer.Bytes());
        }
    }
    m_pCurrentTexture = &m_tTextureA;
    m_pUndoTexture = &m_tTextureB;
    m_bBufferStale = false;
}

// Starts a painting pass. A second call during a pass does nothing, which keeps the matrix pushes
// paired with the pops in EndPaint and the saved viewport that of the caller.
void Canvas::BeginPaint() {
    if (m_bPainting) return;
    m_bPainting = true;
    glGetIntegerv(GL_VIEWPORT, m_SavedViewport);
    m_pCurrentTexture->Bind();
    // The render target draws the picture as the background under the target's own
    // projection; painting then happens in canvas space over the texture's size.
    const GLfixed targetW = FixedPoint(m_tRenderTarget.GetWidth()).Raw();
    const GLfixed targetH = FixedPoint(m_tRenderTarget.GetHeight()).Raw();
    glViewport(0, 0, static_cast<GLsizei>(m_tRenderTarget.GetWidth()), static_cast<GLsizei>(m_tRenderTarget.GetHeight()));
    glMatrixMode(GL_PROJECTION);
    // This push and the model-view one below stay open for the whole pass; EndPaint pops them.
    glPushMatrix();
    glLoadIdentity();
    glOrthox(0, targetW, targetH, 0, 0, FixedPoint(-1000).Raw());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    m_tRenderTarget.Bind(m_pCurrentTexture, false);

    // A canvas of no size still gets a valid projection (it has nothing to show).
    const std::uint16_t tw = std::max<std::uint16_t>(m_pCurrentTexture->GetWidth(), 1);
    const std::uint16_t th = std::max<std::uint16_t>(m_pCurrentTexture->GetHeight(), 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Here 0 is the bottom, so y grows upward and canvas row 0 is the first row glReadPixels
    // returns. A near plane of 0 and a far plane of -1000 keep vertices with z from 0 to 1000
    // visible, which is why points and clears can sit at z 1.
    glOrthox(0, FixedPoint(tw).Raw(), 0, FixedPoint(th).Raw(), 0, FixedPoint(-1000).Raw());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With the viewport as large as the projection, one canvas unit is one pixel.
    glViewport(0, 0, tw, th);
}

// Ends the pass. Outside a pass it returns at once, as popping matrices that were never pushed
// would upset the caller's stacks.
void Canvas::EndPaint() {
    if (!m_bPainting) return;
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // The caller's matrices are back before the target is unbound, and the viewport follows last.
    glPopMatrix();
    m_tRenderTarget.UnBind();
    GLTexture::UnBind();
    glViewport(m_SavedViewport[0], m_SavedViewport[1], m_SavedViewport[2], m_SavedViewport[3]);
    m_bPainting = false;
}

// Widens the line's box by the full width although the shape reaches half of it, which leaves a
// margin for rounding. A line from (10, 20) to (50, 20) of width 8 marks (2, 12) to (58, 28),
// while its outline covers (6, 16) to (54, 24).
void Canvas::InvalidateLine(const Vector3& a, const Vector3& b, FixedPoint width) {
    m_tRenderTarget.Invalidate(Rectangle(std::min(a.x, b.x) - width, std::min(a.y, b.y) - width,
                                         std::max(a.x, b.x) + width, std::max(a.y, b.y) + width));
}

// Draws a thick line with half-octagon ends. The outline is built lying along the x axis from the
// origin, then turned and moved into place by the model-view matrix. The public line calls check
// first that a pass is open and that a texture has a size, because it is divided by here.
void Canvas::DrawCapsule(const Vector3& a, const Vector3& b, FixedPoint width, const GLTexture* texture,
                         const Vector3& colour, FixedPoint alpha, bool replace) {
    const FixedPoint h = FixedPoint::FromRaw(width.Raw() >> 1);
    // Offset of the slanted cap corners on both axes. For width 10, h is 5 and d about 3.53, so a
    // corner lies as far from the line's end as the tip does.
    const FixedPoint d = h * kOctagonCorner;
    // When both ends coincide the length is 0 and the two caps close into one octagon, so a
    // zero-length line still leaves a dot.
    const FixedPoint length = (b - a).magnitude();
    // glRotatex takes degrees. A line going straight up has an angle of 1.5708 radians, which
    // becomes 90.
    const FixedPoint angle = mw::atan2(b.y - a.y, b.x - a.x) * kDegreesPerRadian;

    // The line's own frame: x along the line from a, y across it.
    const FixedPoint frame[10][2] = {{length, h},  {length + d, d}, {length + h, FixedPoint()}, {length + d, -d},
                                     {length, -h}, {FixedPoint(), -h}, {-d, -d}, {-h, FixedPoint()}, {-d, d},
                                     {FixedPoint(), h}};
    GLfixed vertices[30];
    GLfixed texCoords[20];
    for (int i = 0; i < 10; ++i) {
        vertices[i * 3] = frame[i][0].Raw();
        vertices[i * 3 + 1] = frame[i][1].Raw();
        // The whole shape lies at the depth of a; the translation below therefore leaves z alone.
        vertices[i * 3 + 2] = a.z.Raw();
        if (texture) {
            // Dividing by the texture's size maps one texel to one canvas unit. A point 64 units
            // along a 32-wide texture gets 2.0, the end of the second repeat.
            texCoords[i * 2] = (frame[i][0] / FixedPoint(texture->GetWidth())).Raw();
            texCoords[i * 2 + 1] = (frame[i][1] / FixedPoint(texture->GetHeight())).Raw();
        }
    }

    BlendScope blend(alpha, replace);
    UseVertexArrayOnly();
    glVertexPointer(3, GL_FIXED, 0, vertices);
    if (texture) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FIXED, 0, texCoords);
        glEnable(GL_TEXTURE_2D);
        texture->Bind();
        // Coordinates run past 0..1 on longer lines, so the pattern has to repeat. Wrapping is
        // stored in the bound texture, hence after Bind, and stays with it after this draw.
        glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // White lets the texture's own colours through, so alpha alone changes the result.
        glColor4x(kOne.Raw(), kOne.Raw(), kOne.Raw(), alpha.Raw());
        // Fixed to canvas space: the pattern does not turn with the line.
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        glLoadIdentity();
        // The matrix applies these in reverse: turn by the line's angle, shift by a, then flip t.
        // At angle 0, with a at (16, 8) and a 32x32 texture, the point 16 units along starts as
        // (0.5, 0), moves to (1.0, 0.25) and ends as (1.0, -0.25), the value canvas point (32, 8)
        // gets from other level lines too.
        glScalex(kOne.Raw(), (-kOne).Raw(), kOne.Raw());
        glTranslatex((a.x / FixedPoint(texture->GetWidth())).Raw(), (a.y / FixedPoint(texture->GetHeight())).Raw(), 0);
        glRotatex(angle.Raw(), 0, 0, kOne.Raw());
    } else {
        SetColour(colour, alpha);
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The turn written last is applied first, about the origin where the line starts; the result
    // is then moved to a.
    glTranslatex(a.x.Raw(), a.y.Raw(), 0);
    glRotatex(angle.Raw(), 0, 0, kOne.Raw());
    glDrawElements(GL_TRIANGLES, 24, GL_UNSIGNED_BYTE, kCapsuleTriangles);
    glPopMatrix();
    if (texture) {
        // The texture matrix must be popped while its mode is selected, and model-view chosen
        // again for later draws.
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        GLTexture::UnBind();
    }
    ResetColour();

    InvalidateLine(a, b, width);
    // The picture is now ahead of the buffer; the next CaptureBuffer reads it back.
    m_bBufferStale = true;
}

void Canvas::DrawLine(const Vector3& a, const Vector3& b, FixedPoint width, const Vector3& colour, FixedPoint alpha,
                      bool replace) {
    // Outside a pass neither the target nor the canvas projection is set up, so the call is logged
    // and dropped. The other drawing calls follow the same rule.
    if (!m_bPainting) return mw::AutomationPrintf("Canvas::DrawLine: not painting\n");
    DrawCapsule(a, b, width, nullptr, colour, alpha, replace);
}

void Canvas::DrawTexturedLine(const Vector3& a, const Vector3& b, FixedPoint width, const GLTexture& texture,
                              FixedPoint alpha, bool replace) {
    if (!m_bPainting) return mw::AutomationPrintf("Canvas::DrawTexturedLine: not painting\n");
    // Texture coordinates are divided by the texture's size.
    if (texture.GetWidth() == 0 || texture.GetHeight() == 0)
        return mw::AutomationPrintf("Canvas::DrawTexturedLine: the texture has no picture\n");
    // The colour is a placeholder: a textured capsule sets its own white.
    DrawCapsule(a, b, width, &texture, Vector3(kOne, kOne, kOne), alpha, replace);
}

// Uses the picture last loaded by SetDrawTexture. A failed load there leaves the earlier one in
// place.
void Canvas::DrawTexturedLine(const Vector3& a, const Vector3& b, FixedPoint width, FixedPoint alpha, bool replace) {
    DrawTexturedLine(a, b, width, m_tDrawTexture, alpha, replace);
}

void Canvas::DrawPoint(const Vector3& position, FixedPoint size, const Vector3& colour, FixedPoint alpha,
                       bool replace) {
    if (!m_bPainting) return mw::AutomationPrintf("Canvas::DrawPoint: not painting\n");
    // The point is put at depth 1 and position.z is not used.
    const GLfixed vertex[3] = {position.x.Raw(), position.y.Raw(), kOne.Raw()};
    BlendScope blend(alpha, replace);
    UseVertexArrayOnly();
    glVertexPointer(3, GL_FIXED, 0, vertex);
    glPointSizex(size.Raw());
    SetColour(colour, alpha);
    glDrawArrays(GL_POINTS, 0, 1);
    // Point size is lasting GL state, so it goes back to GL's default of 1.
    glPointSizex(kOne.Raw());
    ResetColour();
    // Reaches a full size each way, twice what the point covers, which leaves room for rounding.
    m_tRenderTarget.Invalidate(Rectangle(position.x - size, position.y - size, position.x + size, position.y + size));
    m_bBufferStale = true;
}

void Canvas::DrawSolidTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& colour,
                               FixedPoint alpha, bool replace) {
    if (!m_bPainting) return mw::AutomationPrintf("Canvas::DrawSolidTriangle: not painting\n");
    const GLfixed vertices[9] = {a.x.Raw(), a.y.Raw(), a.z.Raw(), b.x.Raw(), b.y.Raw(),
                                 b.z.Raw(), c.x.Raw(), c.y.Raw(), c.z.Raw()};
    BlendScope blend(alpha, replace);
    UseVertexArrayOnly();
    glVertexPointer(3, GL_FIXED, 0, vertices);
    SetColour(colour, alpha);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, kOneTriangle);
    ResetColour();
    // One unit is added on each side so that edge pixels touched by rounding are included.
    m_tRenderTarget.Invalidate(Rectangle(std::min({a.x, b.x, c.x}) - kOne, std::min({a.y, b.y, c.y}) - kOne,
                                         std::max({a.x, b.x, c.x}) + kOne, std::max({a.y, b.y, c.y}) + kOne));
    m_bBufferStale = true;
}

// Stamps an animation frame at a position and then puts the animation back where it was. No blend
// state is set here: the stamp is drawn under whatever blending is in force. A null animation is
// ignored.
void Canvas::DrawAnimation(const Vector3& position, mw::TileAnimation* animation, FixedPoint) {
    if (!m_bPainting) return mw::AutomationPrintf("Canvas::DrawAnimation: not painting\n");
    if (!animation) return;
    const Vector3 kept = animation->GetPosition();
    animation->SetPosition(position);
    glMatrixMode(GL_MODELVIEW);
    glAlphaFuncx(GL_GREATER, kAlphaTestReference);
    glEnable(GL_ALPHA_TEST);
    // Stamps take the frame's texels whole.
    animation->m_bTexelInset = false;
    animation->Draw();
    animation->m_bTexelInset = true;
    glDisable(GL_ALPHA_TEST);
    // The bounds are asked for while the animation still stands at the stamp's position; after the
    // restore below they would describe the old place.
    m_tRenderTarget.Invalidate(animation->GetRect(kBoundsSeries, -1, kCurrentSequence));
    m_bBufferStale = true;
    animation->SetPosition(kept);
}

// Fills the whole texture, including the part beyond the canvas: a 320x320 canvas in a 512x512
// texture has all 512x512 cleared, so no old pixels remain at the margin.
void Canvas::Clear(const Vector3& colour, FixedPoint alpha) {
    if (!m_bPainting) return mw::AutomationPrintf("Canvas::Clear: not painting\n");
    const FixedPoint w = FixedPoint(m_pCurrentTexture->GetWidth());
    const FixedPoint h = FixedPoint(m_pCurrentTexture->GetHeight());
    const GLfixed z = kOne.Raw();
    const GLfixed vertices[12] = {0, 0, z, 0, h.Raw(), z, w.Raw(), h.Raw(), z, w.Raw(), 0, z};
    BlendScope blend(alpha);
    UseVertexArrayOnly();
    glVertexPointer(3, GL_FIXED, 0, vertices);
    SetColour(colour, alpha);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, kQuadTriangles);
    ResetColour();
    m_tRenderTarget.Invalidate(Rectangle(FixedPoint(), FixedPoint(), w, h));
    m_bBufferStale = true;
}

// For code that has painted into the open pass by itself: marks the area as changed and the buffer
// as stale. A rectangle with no width or height is ignored.
void Canvas::Invalidate(const Rectangle& rect) {
    if (!m_bPainting) return mw::AutomationPrintf("Canvas::Invalidate: not painting\n");
    if (rect.left >= rect.right || rect.top >= rect.bottom) return;
    m_tRenderTarget.Invalidate(rect);
    m_bBufferStale = true;
}

// Keeps a copy of the picture for Undo; call it before the BeginPaint of a change. There is one
// level, so each call overwrites the copy before it.
void Canvas::CacheUndo() {
    if (m_bPainting) return mw::AutomationPrintf("Canvas::CacheUndo: not between painting passes\n");
    TargetProjection projection(m_tRenderTarget.GetWidth(), m_tRenderTarget.GetHeight());
    mw::CopyTexture(*m_pCurrentTexture, *m_pUndoTexture);
}

// Exchanges the two textures without moving pixels, so a second call brings the undone picture
// back until CacheUndo overwrites it. During a pass it is refused, because BeginPaint has already
// bound the current texture.
void Canvas::Undo() {
    if (m_bPainting) return mw::AutomationPrintf("Canvas::Undo: not between painting passes\n");
    std::swap(m_pCurrentTexture, m_pUndoTexture);
    // The buffer still describes the picture that was just swapped out.
    m_bBufferStale = true;
}

// Brings the buffer level with the picture, and returns at once if it already is. Pixel operations
// can therefore call it freely; a GPU read-back is slow and happens just after a change.
void Canvas::CaptureBuffer() {
    if (!m_bBufferStale || m_tBuffer.Empty()) return;
    if (m_bPainting) {
        // Mid-pass the back buffer holds the picture as painted so far.
        glReadPixels(0, 0, m_iWidth, m_iHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_tBuffer.Bytes());
    } else {
        m_pCurrentTexture->Bind();
        // Binding draws the texture onto the target, from which it can be read. This projection
        // has to outlive UnBind, and ends with the block.
        TargetProjection projection(m_tRenderTarget.GetWidth(), m_tRenderTarget.GetHeight());
        m_tRenderTarget.Bind(m_pCurrentTexture, false);
        // RGBA bytes are the read format GL ES guarantees. Even a 16-bit canvas thus needs four
        // bytes a pixel here, 409600 for 320x320, which the buffer's storage must hold. Such rows
        // are multiples of 4 bytes, so the default pack alignment adds no padding.
        glReadPixels(0, 0, m_iWidth, m_iHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_tBuffer.Bytes());
        m_tRenderTarget.UnBind();
    }
    // Turns the bytes just read into the canvas's own layout; until then the buffer must not be
    // used as pixels.
    m_tBuffer.PackReadBack();
    m_bBufferStale = false;
}

// Makes sure a texture can take the buffer. LoadFile may have left the current one in another
// layout, and a sub-region upload needs a matching layout and enough room.
void Canvas::PrepareForBuffer(GLTexture& texture) const {
    const bool layoutFits = texture.GetGLFormat() == GLTexture::GLFormatOf(m_eTextureFormat);
    const bool sizeFits = texture.GetWidth() >= m_iWidth && texture.GetHeight() >= m_iHeight;
    if (layoutFits && sizeFits && texture.GetTextureId() != 0) return;
    // A picture loaded in another layout or size: new storage the buffer can go into.
    texture.Initialize(m_eTextureFormat);
    // Takes the larger of the size the texture reports and the canvas rounded up: 256x1024
    // reported with a 320x320 canvas gives 512x1024. No pixels are supplied, as SendBuffer uploads
    // them next.
    texture.Update(static_cast<std::uint16_t>(std::max<std::uint32_t>(texture.GetWidth(), mw::RoundUpToPowerOf2(m_iWidth))),
                   static_cast<std::uint16_t>(std::max<std::uint32_t>(texture.GetHeight(), mw::RoundUpToPowerOf2(m_iHeight))),
                   UploadType(), nullptr);
}

// Uploads the whole buffer over the texture's picture. Drawing not yet captured would be
// overwritten, so callers capture first or have just filled the buffer from a file.
void Canvas::SendBuffer(GLTexture* texture) {
    if (!texture || m_tBuffer.Empty()) return;
    PrepareForBuffer(*texture);
    UnpackAlignment rows;
    texture->UpdateSubRegion(0, 0, m_iWidth, m_iHeight, UploadType(), m_tBuffer.Bytes());
}

std::uint32_t Canvas::VectorToColor(const Vector3& colour) const { return CanvasBuffer::Pack(m_ePixelFormat, colour); }

Vector3 Canvas::GetBufferColor(std::uint16_t x, std::uint16_t y) {
    CaptureBuffer();
    // Checked after the capture and before the lookup; a point outside gives a default Vector3.
    if (!m_tBuffer.Contains(x, y)) return Vector3();
    return m_tBuffer.Unpack(m_tBuffer.Get(x, y));
}

Vector3 Canvas::GetPixelColor(std::uint16_t x, std::uint16_t y) {
    CaptureBuffer();
    return GetBufferColor(x, y);
}

// Runs the fill on the buffer and shows the result. The upload also happens when the seed was
// refused, and then sends the unchanged picture.
void Canvas::FloodFillSolid(const Vector3& point, const Vector3& colour) {
    CaptureBuffer();
    FloodFill(mw::Vector2(point.x, point.y), colour);
    SendBuffer(m_pCurrentTexture);
}

// Changes the buffer alone; the picture shows the fill after a SendBuffer. If something is drawn
// in between, the next capture overwrites the fill.
void Canvas::FloodFill(const mw::Vector2& seed, const Vector3& colour) {
    CaptureBuffer();
    if (m_tBuffer.Empty()) return;
    // Kept signed so that a negative seed is not wrapped into a large coordinate before the check.
    const std::int32_t x = seed.x.ToInt(), y = seed.y.ToInt();
    if (!m_tBuffer.Contains(x, y))
        return mw::AutomationPrintf("Canvas::FloodFill: seed (%d, %d) outside the %ux%u canvas\n", x, y,
                                    static_cast<unsigned>(m_iWidth), static_cast<unsigned>(m_iHeight));
    m_tBuffer.Fill(x, y, VectorToColor(colour));
}

void Canvas::FloodFillTexture(const Vector3&, const GLTexture&) {}

bool Canvas::Save(const std::string& path) {
    CaptureBuffer();
    return m_tBuffer.WriteImageFile(path);
}

bool Canvas::Load(const std::string& path) {
    // On failure both textures are left as they were.
    if (!m_tBuffer.ReadImageFile(path)) {
        mw::AutomationPrintf("Load file failed\n");
        return false;
    }
    SendBuffer(m_pCurrentTexture);
    // The undo texture gets the loaded picture as well, so Undo does not bring back the picture
    // from before the load.
    SendBuffer(m_pUndoTexture);
    m_bBufferStale = false;
    mw::AutomationPrintf("Load file succeded\n");
    return true;
}

bool Canvas::IsSaved(const std::string& path) { return m_tBuffer.HasImageFile(path); }

// Loads a named .tex file into a texture, for LoadFile (whole canvas) and SetDrawTexture. The
// checks come before the texture is freed, so a failure leaves its old picture usable.
bool Canvas::LoadTextureFile(const std::string& name, GLTexture& texture, bool wholeCanvas) {
    const mw::PathRegistry* registry = mw::PathRegistry::sm_pInstance;
    std::string path;
    if (!registry || !registry->FindFile(registry->m_TexturePaths, name + ".tex", path)) return false;
    if (!wholeCanvas) mw::AutomationPrintf("Texture found: %s.tex\n", name.c_str());
    if (!m_tTextureFile.Load(path)) return false;

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const std::uint32_t w = m_tTextureFile.m_iWidth, h = m_tTextureFile.m_iHeight;
    // Sizes are handed to GL textures as 16-bit numbers, hence the second bound. If the GL query
    // yields nothing, the limit is 0 and files with any size are refused.
    const std::uint32_t limit = std::min<std::uint32_t>(static_cast<std::uint32_t>(std::max(maxSize, 0)), 0xFFFFu);
    // A canvas picture must cover the canvas on both axes: for a 320x320 canvas, a 256x512 file is
    // refused. A draw texture merely needs to be non-empty, because it repeats.
    const bool tooSmall = wholeCanvas ? (w < m_iWidth || h < m_iHeight) : (w == 0 || h == 0);
    if (tooSmall || w > limit || h > limit) {
        mw::AutomationPrintf("Canvas::%s: %s is %ux%u; the canvas takes %ux%u to %ux%u\n",
                             wholeCanvas ? "LoadFile" : "SetDrawTexture", path.c_str(), static_cast<unsigned>(w),
                             static_cast<unsigned>(h), wholeCanvas ? static_cast<unsigned>(m_iWidth) : 1u,
                             wholeCanvas ? static_cast<unsigned>(m_iHeight) : 1u, static_cast<unsigned>(limit),
                             static_cast<unsigned>(limit));
        m_tTextureFile.Clear();
        return false;
    }

    texture.Free();
    // The texture's layout follows the file's pixels. For pixel formats not listed, the texture
    // keeps the layout it already had.
    switch (m_tTextureFile.m_Format) {
    case PixelFormat::eRGBA4444:
    case PixelFormat::eRGBA4444_1:
    case PixelFormat::eRGBA5551: texture.Initialize(TextureFormat::eRGBA); break;
    case PixelFormat::eRGB565: texture.Initialize(TextureFormat::eRGB); break;
    default: break;
    }
    texture.Allocate();
    m_tTextureFile.UpdateTexture(texture);
    m_tTextureFile.Clear();
    return true;
}

// Replaces the current texture with a file's picture. Unlike Load, it leaves the undo texture
// alone, so Undo returns to the last cached picture.
bool Canvas::LoadFile(const std::string& name) {
    if (m_bPainting) {
        mw::AutomationPrintf("Canvas::LoadFile: not between painting passes\n");
        return false;
    }
    if (!LoadTextureFile(name, *m_pCurrentTexture, true)) return false;
    // The buffer follows the new picture at the next pixel operation.
    m_bBufferStale = true;
    return true;
}

bool Canvas::SetDrawTexture(const std::string& name) { return LoadTextureFile(name, m_tDrawTexture, false); }

bool Canvas::SaveThumbnail(const std::string& path) {
    CaptureBuffer();
    bool written = false;
    if (m_tBuffer.Empty() || m_ePixelFormat == PixelFormat::eRGBA4444)
        mw::AutomationPrintf("Canvas::SaveThumbnail: only 16-bit canvases have thumbnails [%s]\n", path.c_str());
    else
        written = ThumbnailFile::Write(path, m_tBuffer.MakeThumbnail());
    // Done whether or not the thumbnail was written; the capture above makes sure this loses no
    // drawing.
    SendBuffer(m_pCurrentTexture);
    return written;
}

bool Canvas::LoadThumbnail(const std::string& path, GLTexture& texture) {
    if (m_tBuffer.Empty() || m_ePixelFormat == PixelFormat::eRGBA4444) {
        mw::AutomationPrintf("Canvas::LoadThumbnail: only 16-bit canvases have thumbnails [%s]\n", path.c_str());
        return false;
    }
    const std::uint16_t tw = m_tBuffer.ThumbnailWidth(), th = m_tBuffer.ThumbnailHeight();
    std::vector<std::uint16_t> pixels;
    // Read before the texture is touched, so a missing or unfit file leaves the caller's texture
    // alone.
    if (!ThumbnailFile::Read(path, tw, th, pixels)) return false;
    texture.Initialize(m_eTextureFormat);
    // The storage is a power of two and the thumbnail fills its first corner. An 80x80 thumbnail
    // lies in 128x128, so a caller drawing it needs texture coordinates up to 0.625.
    texture.Update(static_cast<std::uint16_t>(mw::RoundUpToPowerOf2(tw)), static_cast<std::uint16_t>(mw::RoundUpToPowerOf2(th)),
                   m_ePixelFormat, nullptr);
    UnpackAlignment rows;
    texture.UpdateSubRegion(0, 0, tw, th, m_ePixelFormat, pixels.empty() ? nullptr : pixels.data());
    return true;
}

// Copies a rectangle of a tightly packed image into the buffer, converting each pixel, then
// uploads once. The right and bottom edges are exclusive, and four zeros mean the whole source.
// Bad input returns false before anything changes; a copy that overhangs the canvas is cut off and
// still returns true.
bool Canvas::Copy(CopySource kind, std::uint32_t srcWidth, std::uint32_t srcHeight, const unsigned char* src,
                  std::uint32_t dstX, std::uint32_t dstY, std::uint32_t srcX1, std::uint32_t srcY1, std::uint32_t srcX2,
                  std::uint32_t srcY2) {
    const bool whole = srcX1 == 0 && srcY1 == 0 && srcX2 == 0 && srcY2 == 0;
    if (!whole && (srcX1 >= srcX2 || srcY1 >= srcY2)) {
        mw::AutomationPrintf("ERROR invalid input\nsrc1 (srcX1 & srcY1) must be top left corner of the rectangle and "
                             "the rectangle must have non zero area");
        return false;
    }
    if (whole) {
        srcX2 = srcWidth;
        srcY2 = srcHeight;
    }
    if (!src || srcX2 > srcWidth || srcY2 > srcHeight) {
        mw::AutomationPrintf("ERROR invalid input; the rectangle (%u, %u)-(%u, %u) is not within the %ux%u source\n",
                             srcX1, srcY1, srcX2, srcY2, srcWidth, srcHeight);
        return false;
    }
    if (m_tBuffer.Empty() || dstX >= m_iWidth || dstY >= m_iHeight) {
        mw::AutomationPrintf("ERROR invalid destination input(s); the destination is not within the boundries of the "
                             "canvas\n");
        return false;
    }
    // Drawing not yet read back would be lost under the upload.
    CaptureBuffer();
    // The part beyond the canvas is dropped: 64 columns placed at x 300 on a 320-wide canvas
    // become 20. The check above keeps the subtraction from going below zero.
    const std::uint32_t columns = std::min(srcX2 - srcX1, m_iWidth - dstX);
    const std::uint32_t rows = std::min(srcY2 - srcY1, m_iHeight - dstY);
    const std::uint64_t bytesPerPixel = kind == eSourceRGB888 ? 3u : 2u;
    for (std::uint32_t j = 0; j < rows; ++j) {
        for (std::uint32_t i = 0; i < columns; ++i) {
            // Counted in 64 bits, as a large source can pass 4 GB. With a source 100 wide and a
            // rectangle starting at (10, 5), the first RGB888 pixel is at (5 x 100 + 10) x 3 =
            // 1530.
            const std::uint64_t at = ((static_cast<std::uint64_t>(srcY1) + j) * srcWidth + srcX1 + i) * bytesPerPixel;
            const unsigned char* p = src + at;
            // RGB565 source pixels are read low byte first, whatever the machine's byte order:
            // bytes 0x00, 0xF8 give 0xF800, full red.
            const std::uint32_t value =
                kind == eSourceRGB888 ? m_tBuffer.FromRGB888(p[0], p[1], p[2])
                                      : m_tBuffer.FromRGB565(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
            m_tBuffer.Set(static_cast<std::uint16_t>(dstX + i), static_cast<std::uint16_t>(dstY + j), value);
        }
    }
    SendBuffer(m_pCurrentTexture);
    return true;
}

bool Canvas::CopyRGB888ToRGB565(std::uint32_t srcWidth, std::uint32_t srcHeight, const unsigned char* src,
                                std::uint32_t dstX, std::uint32_t dstY, std::uint32_t srcX1, std::uint32_t srcY1,
                                std::uint32_t srcX2, std::uint32_t srcY2) {
    return Copy(eSourceRGB888, srcWidth, srcHeight, src, dstX, dstY, srcX1, srcY1, srcX2, srcY2);
}

// Fractions are dropped by ToInt. A negative edge turns into a huge unsigned number, -1 into
// 4294967295, which the range checks in Copy refuse for a source of ordinary size.
bool Canvas::CopyRGB888ToRGB565(std::uint32_t srcWidth, std::uint32_t srcHeight, const unsigned char* src,
                                std::uint32_t dstX, std::uint32_t dstY, const Rectangle& rect) {
    return Copy(eSourceRGB888, srcWidth, srcHeight, src, dstX, dstY, static_cast<std::uint32_t>(rect.left.ToInt()),
                static_cast<std::uint32_t>(rect.top.ToInt()), static_cast<std::uint32_t>(rect.right.ToInt()),
                static_cast<std::uint32_t>(rect.bottom.ToInt()));
}

bool Canvas::CopyRGB565ToRGB565(std::uint32_t srcWidth, std::uint32_t srcHeight, const unsigned char* src,
                                std::uint32_t dstX, std::uint32_t dstY, std::uint32_t srcX1, std::uint32_t srcY1,
                                std::uint32_t srcX2, std::uint32_t srcY2) {
    return Copy(eSourceRGB565, srcWidth, srcHeight, src, dstX, dstY, srcX1, srcY1, srcX2, srcY2);
}

} // namespace mwfw
