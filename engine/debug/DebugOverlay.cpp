/*
 * Queues debug points, lines, rectangles and strings, and paints them over the picture with OpenGL
 * ES when Draw runs. The Add methods copy their arguments into one list per kind, so the caller's
 * data need not outlive the call, but a camera is kept as a pointer and must still exist at each
 * Draw that shows the item. Draw paints the lists in a fixed order, wrapping items that have a
 * camera in SetupCamera and TeardownCamera, and finally removes the items that are not persistent.
 * All strings share one text surface and one text style.
 */
#include "engine/debug/DebugOverlay.h"

#include <GLES/gl.h>

#include <cstdarg>
#include <cstdio>

#include "engine/model/Camera3D.h"
#include "engine/view/Camera.h"
#include "engine/text/Font.h"
#include "engine/text/FontManager.h"
#include "engine/screen/OrthographicProjection.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"

namespace mw {

MW_DEFINE_RTTI(mw::DebugOverlay, "DebugOverlay", mw::Window)

DebugOverlay* DebugOverlay::sm_pInstance = nullptr;

namespace {

// Bounded: callers pass whatever they like, the text keeps kMaxText characters.
std::string FormatText(const char* format, va_list args) {
    // The extra byte holds the terminator. Longer text is cut, yet vsnprintf then returns the full
    // length, so n stays positive and the cut text is used.
    char buffer[DebugOverlay::kMaxText + 1];
    const int n = format ? std::vsnprintf(buffer, sizeof buffer, format, args) : 0;
    // Covers a null format, a formatting error and also text that comes out empty, which therefore
    // shows as "<null>".
    if (n <= 0) return "<null>";
    return std::string(buffer);
}

GLfixed Raw(FixedPoint v) { return v.Raw(); }

void SetColour(const Vector3& colour) { glColor4x(Raw(colour.x), Raw(colour.y), Raw(colour.z), FixedPoint(1).Raw()); }

} // namespace

// A second call keeps the existing overlay. The screen is set before Initialize because the width
// of the text surface is taken from it.
void DebugOverlay::Create() {
    if (sm_pInstance) return;
    sm_pInstance = new DebugOverlay();
    sm_pInstance->SetScreen(ScreenManager::Get());
    sm_pInstance->Initialize();
}

// May be called without a Create, since deleting null does nothing; clearing the pointer lets
// Create build a new overlay later.
void DebugOverlay::Destroy() {
    delete sm_pInstance;
    sm_pInstance = nullptr;
}

DebugOverlay::DebugOverlay() : Window(), m_pFont(nullptr) {
    m_TextStyle.colour = Vector3(FixedPoint(1), FixedPoint(1), FixedPoint(1));
    m_TextStyle.alpha = FixedPoint(1);
    m_TextStyle.shadowColour = Vector3();
    m_TextStyle.shadowAlpha = FixedPoint(0.75);
    m_TextStyle.horizontalAlign = TextProperties::eAlignLeft;
    m_TextStyle.verticalAlign = TextProperties::eAlignTop;
    m_TextStyle.shadowOffsetX = 1;
    m_TextStyle.shadowOffsetY = 1;
    m_TextStyle.reserved = 0;
    m_TextStyle.shadow = 0;
}

DebugOverlay::~DebugOverlay() {
    // The font goes back only while the font manager still exists, so either may be destroyed
    // first.
    if (m_pFont && FontManager::sm_pInstance) FontManager::sm_pInstance->ReleaseFont(m_pFont);
    m_pFont = nullptr;
}

void DebugOverlay::Initialize() {
    // The font doubles as the mark that setup is done. If none was obtained, a later call runs the
    // whole setup again.
    if (m_pFont) return;
    if (FontManager::sm_pInstance) m_pFont = FontManager::sm_pInstance->GetFont("Debug", 7);
    std::uint32_t width = 0;
    if (m_pScreen) {
        const Rectangle& r = m_pScreen->m_VirtualPixelMapping;
        const FixedPoint w = r.right - r.left;
        // The mapping may run from right to left, so the sign is dropped: left 480 and right 0
        // still give a width of 480.
        width = static_cast<std::uint32_t>((w < FixedPoint() ? -w : w).ToInt());
    }
    m_TextSurface.SetPosition(Vector3());
    m_TextSurface.SetClearAlpha(FixedPoint());
    m_TextSurface.SetClearColor(Vector3());
    m_TextSurface.Initialise(width, 24, 500);
}

void DebugOverlay::AddPoint(bool persistent, const Vector3& position, Camera* camera, const Vector3& colour,
                            std::uint32_t size) {
    DebugPoint p;
    p.m_bPersistent = persistent;
    p.m_pCamera = camera;
    p.m_Position = position;
    p.m_Color = colour;
    p.m_Size = size;
    m_Points.push_back(p);
}

void DebugOverlay::AddLine(bool persistent, const Vector3& from, const Vector3& to, Camera* camera,
                           const Vector3& colour, std::uint32_t width) {
    DebugLine l;
    l.m_bPersistent = persistent;
    l.m_pCamera = camera;
    l.m_From = from;
    l.m_To = to;
    l.m_Color = colour;
    l.m_Width = width;
    m_Lines.push_back(l);
}

void DebugOverlay::AddRect(bool persistent, const Vector3& corner, const Vector3& oppositeCorner, Camera* camera,
                           const Vector3& colour, std::uint32_t width) {
    DebugRect r;
    r.m_bPersistent = persistent;
    r.m_pCamera = camera;
    r.m_Corner = corner;
    r.m_OppositeCorner = oppositeCorner;
    r.m_Color = colour;
    r.m_Width = width;
    m_Rects.push_back(r);
}

void DebugOverlay::AddPoint3D(bool persistent, const Vector3& position, Camera3D* camera, const Vector3& colour,
                              std::uint32_t size) {
    // Queued as an item without a 2D camera, then completed in place: the new item is the last in
    // the list. The 2D camera must stay null, because SetupCamera tests it first and would ignore
    // the 3D one.
    AddPoint(persistent, position, nullptr, colour, size);
    m_Points.back().m_pCamera3D = camera;
}

void DebugOverlay::AddLine3D(bool persistent, const Vector3& from, const Vector3& to, Camera3D* camera,
                             const Vector3& colour, std::uint32_t width) {
    AddLine(persistent, from, to, nullptr, colour, width);
    m_Lines.back().m_pCamera3D = camera;
}

void DebugOverlay::AddRect3D(bool persistent, const Vector3& corner, const Vector3& oppositeCorner, Camera3D* camera,
                             const Vector3& colour, std::uint32_t width) {
    AddRect(persistent, corner, oppositeCorner, nullptr, colour, width);
    m_Rects.back().m_pCamera3D = camera;
}

// Takes no position: Draw stacks these strings from the top of the window in the order they were
// added.
void DebugOverlay::AddString(bool persistent, const Vector3& colour, const char* format, ...) {
    DebugString s;
    s.m_bPersistent = persistent;
    s.m_Color = colour;
    va_list args;
    va_start(args, format);
    s.m_Text = FormatText(format, args);
    va_end(args);
    m_ScreenStrings.push_back(s);
}

void DebugOverlay::AddString(bool persistent, const Vector3& position, Camera* camera, const Vector3& colour,
                             const char* format, ...) {
    DebugString s;
    s.m_bPersistent = persistent;
    s.m_pCamera = camera;
    // The depth of the position is dropped, so the text lies in the plane z = 0 of its camera's
    // world.
    s.m_Position = Vector3(position.x, position.y, FixedPoint());
    s.m_Color = colour;
    va_list args;
    va_start(args, format);
    s.m_Text = FormatText(format, args);
    va_end(args);
    m_WorldStrings.push_back(s);
}

void DebugOverlay::ClearPersistentGraphics() {
    // The flag selects the persistent items here; Draw passes false to remove the others.
    ClearListElements(m_Points, true);
    ClearListElements(m_Lines, true);
    ClearListElements(m_Rects, true);
}

void DebugOverlay::ClearPersistentStrings() {
    ClearListElements(m_ScreenStrings, true);
    ClearListElements(m_WorldStrings, true);
}

void DebugOverlay::Update(std::uint32_t) {}

void DebugOverlay::Draw() {
    ApplyOrthographicProjection(this, FixedPoint(), FixedPoint(-1000));
    // Without depth testing the paint order decides what shows: strings first, then lines,
    // rectangles and points over them. It is not turned back on here.
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Items without a camera are drawn with this identity matrix, directly in the projection set
    // above.
    glLoadIdentity();
    glEnable(GL_BLEND);
    const GLfixed one = FixedPoint(1).Raw();
    glColor4x(one, one, one, one);

    // Without a font the height is 0 and every screen string is placed at the top.
    const std::int16_t h = static_cast<std::int16_t>(m_pFont ? m_pFont->GetHeight() : 0);
    const std::int32_t windowHeight = m_Size.y.ToInt();
    std::int16_t y = 0;
    for (const DebugString& s : m_ScreenStrings) {
        DrawTextElement(0, y, h, s);
        // Past the bottom the lines start again at the top.
        y = (y + h < windowHeight) ? static_cast<std::int16_t>(y + h) : 0;
    }
    for (const DebugString& s : m_WorldStrings) DrawWorldString(h, s);

    // The shapes are plain opaque colour, so the blending and texturing used for text are switched
    // off before them.
    glDisable(GL_BLEND);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    // The shape methods set only a vertex pointer and rely on the array being enabled here.
    glEnableClientState(GL_VERTEX_ARRAY);
    for (const DebugLine& l : m_Lines) DrawLine(l);
    for (const DebugRect& r : m_Rects) DrawRect(r);
    for (const DebugPoint& p : m_Points) DrawPoint(p);

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();

    // Removal waits until everything is painted, so an item that is not persistent still gets its
    // one Draw.
    ClearListElements(m_WorldStrings, false);
    ClearListElements(m_ScreenStrings, false);
    ClearListElements(m_Lines, false);
    ClearListElements(m_Rects, false);
    ClearListElements(m_Points, false);
}

// Each call must be matched by TeardownCamera with the same item, or the matrix stacks fill up. A
// 2D camera replaces only the modelview matrix and keeps Draw's projection; a 3D camera replaces
// both. With neither, nothing is pushed.
void DebugOverlay::SetupCamera(const DebugItem& item) const {
    if (item.m_pCamera) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        item.m_pCamera->Apply();
    } else if (item.m_pCamera3D) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        item.m_pCamera3D->ApplyView();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        item.m_pCamera3D->ApplyProjection();
    }
}

// Chooses by the same tests as SetupCamera, so it pops exactly what was pushed. The 3D branch pops
// the projection first and ends in modelview mode, as the 2D branch does.
void DebugOverlay::TeardownCamera(const DebugItem& item) const {
    if (item.m_pCamera) {
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    } else if (item.m_pCamera3D) {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
}

void DebugOverlay::DrawPoint(const DebugPoint& point) {
    if (!point.m_Active) return;
    SetupCamera(point);
    // OpenGL reads the position straight from the item, which requires Vector3 to be three packed
    // fixed-point values.
    glVertexPointer(3, GL_FIXED, 0, &point.m_Position);
    SetColour(point.m_Color);
    // Sizes go over as 16.16 values: 3 pixels become 3 * 65536 = 196608.
    glPointSizex(FixedPoint(point.m_Size).Raw());
    glDrawArrays(GL_POINTS, 0, 1);
    TeardownCamera(point);
}

void DebugOverlay::DrawLine(const DebugLine& line) {
    static const GLubyte kIndices[2] = {0, 1};
    if (!line.m_Active) return;
    SetupCamera(line);
    // A local array is enough, since OpenGL ES reads client arrays during the draw call.
    const Vector3 vertices[2] = {line.m_From, line.m_To};
    glVertexPointer(3, GL_FIXED, 0, vertices);
    SetColour(line.m_Color);
    glLineWidthx(FixedPoint(line.m_Width).Raw());
    glDrawElements(GL_LINES, 2, GL_UNSIGNED_BYTE, kIndices);
    TeardownCamera(line);
}

void DebugOverlay::DrawRect(const DebugRect& rect) {
    // Each pair is one side, and the last pair, 3 and 0, closes the outline.
    static const GLubyte kIndices[8] = {0, 1, 1, 2, 2, 3, 3, 0};
    if (!rect.m_Active) return;
    SetupCamera(rect);
    const FixedPoint x1 = rect.m_Corner.x, y1 = rect.m_Corner.y, z = rect.m_Corner.z;
    const FixedPoint x2 = rect.m_OppositeCorner.x, y2 = rect.m_OppositeCorner.y;
    // Every corner takes its depth from the first one: corners (0, 0, 5) and (10, 20, 9) give a
    // rectangle lying wholly at z = 5.
    const Vector3 vertices[4] = {Vector3(x1, y1, z), Vector3(x1, y2, z), Vector3(x2, y2, z), Vector3(x2, y1, z)};
    glVertexPointer(3, GL_FIXED, 0, vertices);
    SetColour(rect.m_Color);
    glLineWidthx(FixedPoint(rect.m_Width).Raw());
    glDrawElements(GL_LINES, 8, GL_UNSIGNED_BYTE, kIndices);
    TeardownCamera(rect);
}

// Paints the backdrop first and the text over it. The backdrop is black with alpha 0x6666, which
// is about 0.4 in 16.16, so it relies on the blending Draw has enabled.
void DebugOverlay::DrawTextElement(std::int16_t x, std::int16_t y, std::int16_t lineHeight, const DebugString& string) {
    if (!string.m_Active) return;
    const std::int32_t w = m_pFont ? m_pFont->MeasureText(string.m_Text.c_str(), nullptr).x.ToInt() : 0;

    // A dark backdrop keeps the text readable over any picture.
    glColor4x(0, 0, 0, 0x6666);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    const GLshort left = x;
    const GLshort top = y;
    const GLshort right = static_cast<GLshort>(x + w + 1);
    const GLshort bottom = static_cast<GLshort>(y + lineHeight);
    // Two triangles of three corners, each with x, y and a zero z, make the 18 values.
    const GLshort backdrop[18] = {left, top, 0, left, bottom, 0, right, bottom, 0,
                                  left, top, 0, right, bottom, 0, right, top, 0};
    glVertexPointer(3, GL_SHORT, 0, backdrop);
    glDrawArrays(GL_TRIANGLES, 0, 6);

    m_TextStyle.colour = string.m_Color;
    // The surface is shared by all strings, so each one clears it, writes its text and draws it
    // before the next takes over.
    m_TextSurface.Clear();
    m_TextSurface.DrawText(string.m_Text.c_str(), m_pFont, FixedPoint(), FixedPoint(), m_TextStyle);
    m_TextSurface.SetPosition(FixedPoint(x), FixedPoint(y));
    m_TextSurface.Draw();
}

// World strings stand at their own position instead of being stacked, so the line height is not
// used, and they get no backdrop.
void DebugOverlay::DrawWorldString(std::int16_t, const DebugString& string) {
    if (!string.m_Active) return;
    SetupCamera(string);
    m_TextStyle.colour = string.m_Color;
    m_TextSurface.Clear();
    m_TextSurface.DrawText(string.m_Text.c_str(), m_pFont, Rectangle(), m_TextStyle);
    m_TextSurface.SetPosition(string.m_Position);
    m_TextSurface.Draw();
    TeardownCamera(string);
}

} // namespace mw
