/*
 * Shows the engine's settings as a full-screen text menu: a root page lists the categories, and a
 * category page lists its settings with their values. HandleInput moves the selection, changes
 * page or steps a value, then marks the page dirty; the next Update lays the text out again, and
 * Draw paints the background and the text. m_Category decides what a row number means, so it
 * changes together with m_SelectedRow and m_RowCount. Open takes the font that the text runs point
 * at, and Close clears those runs before releasing it.
 */
#include "framework/scene/DebugSettingsOverlay.h"

#include <GLES/gl.h>

#include <cstdio>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/Setting.h"
#include "engine/core/Settings.h"
#include "engine/input/Buttons.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/math/Rectangle.h"
#include "engine/screen/OrthographicProjection.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "engine/text/Font.h"
#include "engine/text/FontManager.h"

MW_DEFINE_RTTI(mwfw::DebugSettingsOverlay, "DebugSettingsOverlay", mw::Window)

namespace mwfw {

const char* const DebugSettingsOverlay::kRootCategory = "Root";
const char* const DebugSettingsOverlay::kFontName = "Debug";

namespace {

const std::int16_t kBackgroundDepth = 999;

// The screen's virtual size in whole pixels, as the orientation shows it; (0, 0) without
// a screen.
void ScreenSize(std::int32_t& width, std::int32_t& height) {
    width = height = 0;
    const mw::Screen* screen = mw::ScreenManager::Get();
    if (!screen) return;
    mw::Rectangle r;
    screen->GetVirtualPixelMapping(r);
    const mw::FixedPoint w = r.right - r.left;
    const mw::FixedPoint h = r.bottom - r.top;
    // The mapping may run backwards on either axis, so the size is the absolute difference: left
    // 480 and right 0 still give a width of 480.
    width = (w < mw::FixedPoint() ? -w : w).ToInt();
    height = (h < mw::FixedPoint() ? -h : h).ToInt();
}

// The background vertices are 16-bit. A plain cast would turn 40000 into -25536, so larger sizes
// are held at the limit.
std::int16_t ToShort(std::int32_t v) {
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return static_cast<std::int16_t>(v);
}

mw::TextProperties Style(mw::FixedPoint red, mw::FixedPoint green, mw::FixedPoint blue) {
    mw::TextProperties style;
    style.colour = mw::Vector3(red, green, blue);
    style.alpha = mw::FixedPoint(1);
    style.shadow = 0;
    style.horizontalAlign = mw::TextProperties::eAlignLeft;
    style.verticalAlign = mw::TextProperties::eAlignTop;
    return style;
}

const mw::Settings::CategoryMap* Categories() {
    const mw::Settings* settings = mw::Settings::s_pSettings;
    return settings ? &settings->GetCategories() : nullptr;
}

std::uint32_t CategoryCount() {
    const mw::Settings* settings = mw::Settings::s_pSettings;
    return settings ? settings->GetCategoryCount() : 0;
}

// The name of the index-th category in map order; null past the last.
const std::string* CategoryName(std::uint32_t index) {
    const mw::Settings::CategoryMap* categories = Categories();
    if (!categories) return nullptr;
    // The index counts down while the iterator moves on: for index 2 the loop sees 2, 1, 0 and
    // returns the third key. The cost grows with the row number.
    for (mw::Settings::CategoryMap::const_iterator it = categories->begin(); it != categories->end(); ++it, --index)
        if (index == 0) return &it->first;
    return nullptr;
}

} // namespace

DebugSettingsOverlay::DebugSettingsOverlay()
    : mw::Window(), m_NormalStyle(Style(mw::FixedPoint(), mw::FixedPoint(1), mw::FixedPoint())),
      m_SelectedStyle(Style(mw::FixedPoint(1), mw::FixedPoint(1), mw::FixedPoint(1))), m_pFont(nullptr),
      m_RowsPerPage(0), m_FirstVisibleRow(0), m_SelectedRow(0), m_Category(kRootCategory), m_RowCount(0),
      m_LastInputTime(0), m_Clock(0), m_bDirty(false) {
    // The page is opaque: nothing drawn before it may hide its text.
    m_AnimationEngine.m_bDepthTest = false;
    std::int32_t width = 0, height = 0;
    ScreenSize(width, height);
    const std::int16_t w = ToShort(width), h = ToShort(height);
    // Two triangles that cover the screen, as its size is now. Open measures the screen again, but
    // only for the text surface.
    const std::int16_t corners[6][2] = {{0, 0}, {w, 0}, {0, h}, {0, h}, {w, 0}, {w, h}};
    for (int i = 0; i < 6; ++i) {
        m_Background[3 * i] = corners[i][0];
        m_Background[3 * i + 1] = corners[i][1];
        m_Background[3 * i + 2] = kBackgroundDepth;
    }
}

DebugSettingsOverlay::~DebugSettingsOverlay() {
    // The engine was given a pointer to the surface, so the surface is taken out before both
    // members are destroyed.
    m_AnimationEngine.RemoveAnimation(&m_TextSurface);
    if (m_pFont && mw::FontManager::sm_pInstance) mw::FontManager::sm_pInstance->ReleaseFont(m_pFont);
    m_pFont = nullptr;
}

void DebugSettingsOverlay::Initialize() {}

void DebugSettingsOverlay::Open() {
    // Opened again while open, the font is not taken twice.
    if (!m_pFont && mw::FontManager::sm_pInstance)
        m_pFont = mw::FontManager::sm_pInstance->GetFont(kFontName, kFontSize);
    m_Category = kRootCategory;
    m_SelectedRow = 0;
    m_FirstVisibleRow = 0;
    // Must be set before DrawPage below, which returns at once when the row count is 0.
    m_RowCount = CategoryCount();
    m_TextSurface.SetClearColor(mw::Vector3());
    m_TextSurface.SetClearAlpha(mw::FixedPoint(255));
    std::int32_t width = 0, height = 0;
    ScreenSize(width, height);
    m_TextSurface.Initialise(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), kGlyphCapacity);

    const std::uint16_t lineHeight = m_pFont ? m_pFont->GetHeight() : 0;
    const std::int32_t room = m_Size.y.ToInt() - kPageMargin;
    if (lineHeight == 0) {
        // No font to measure: one row a page keeps the scrolling sound.
        mw::AutomationPrintf("DebugSettingsOverlay::Open: font %s size %u has no line height\n", kFontName,
                             kFontSize);
        m_RowsPerPage = 1;
    } else {
        // With 300 pixels of room and a line height of 16 this gives 18 rows. At least 1 is
        // needed: with 0, FollowSelection would answer selected row 0 with first row 1 and scroll
        // past the selection.
        const std::int32_t rows = room / lineHeight;
        m_RowsPerPage = static_cast<std::uint16_t>(rows < 1 ? 1 : (rows > 0xFFFF ? 0xFFFF : rows));
    }
    if (!m_AnimationEngine.HasAnimation(&m_TextSurface)) m_AnimationEngine.AddAnimation(&m_TextSurface);
    // Laid out directly, as Open does not set m_bDirty and Update would otherwise draw no text.
    DrawPage();
    mw::Window::Open();
}

void DebugSettingsOverlay::Close() {
    // The text runs point at the font: they go with it.
    m_TextSurface.Clear();
    if (m_pFont && mw::FontManager::sm_pInstance) mw::FontManager::sm_pInstance->ReleaseFont(m_pFont);
    m_pFont = nullptr;
    mw::Window::Close();
}

void DebugSettingsOverlay::Update(std::uint32_t ms) {
    // The time base for the key repeat; HandleInput stamps m_LastInputTime from it.
    m_Clock += ms;
    m_AnimationEngine.Update(ms);
    // Input only marks the page, so several changes between two updates cost one layout.
    if (m_bDirty) {
        DrawPage();
        m_bDirty = false;
    }
}

void DebugSettingsOverlay::Draw() {
    mw::ApplyOrthographicProjection(this, mw::FixedPoint(), mw::FixedPoint(-1000));
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The background has positions only. The other arrays are switched off so that glDrawArrays
    // does not read pointers left by earlier drawing.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_SHORT, 0, m_Background);
    // glColor4x takes 16.16 fixed point, so the alpha goes in as a raw value.
    glColor4x(0, 0, 0, mw::FixedPoint(1).Raw());
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisable(GL_CULL_FACE);
    m_AnimationEngine.Draw();
    // The pop must act on the modelview stack pushed above, whichever matrix mode the engine's
    // drawing leaves selected.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

mw::Setting* DebugSettingsOverlay::GetRowSetting(std::uint32_t row) const {
    const mw::Settings* settings = mw::Settings::s_pSettings;
    // On the root page a row number stands for a category, so there is no setting to return.
    if (IsRootPage() || !settings) return nullptr;
    return settings->GetSetting(m_Category, row);
}

// An empty string means that the row does not exist; DrawPage stops at the first one.
std::string DebugSettingsOverlay::GetRowText(std::uint32_t row) const {
    if (IsRootPage()) {
        const std::string* name = CategoryName(row);
        return name ? *name + " -->" : std::string();
    }
    const mw::Setting* setting = GetRowSetting(row);
    if (!setting) return std::string();
    char value[kValueChars];
    setting->PrintValue(value, sizeof value);
    char line[kLineChars + 1];
    // A null name is replaced because %s must not be given a null pointer. A line too long for the
    // buffer is cut, still terminated.
    std::snprintf(line, sizeof line, "%s   [ %s ]", setting->m_pName ? setting->m_pName : "", value);
    return line;
}

void DebugSettingsOverlay::DrawPage() {
    if (m_RowCount == 0) return;
    m_TextSurface.Clear();
    if (!m_pFont) return;
    const std::int32_t lineHeight = m_pFont->GetHeight();
    // The first page always starts at its first category; a category page scrolls. Rows
    // run on below the page into the margin; none is laid out past the window's bottom.
    const std::uint32_t first = IsRootPage() ? 0 : m_FirstVisibleRow;
    const std::int64_t bottom = m_Size.y.ToInt();
    for (std::uint32_t row = first; row < m_RowCount; ++row) {
        // With a line height of 16 and a window 320 high, rows at 0 to 304 are drawn and the next,
        // at 320, ends the loop. The product is 64-bit so that a long list cannot overflow before
        // that test.
        const std::int64_t y = static_cast<std::int64_t>(row - first) * lineHeight;
        if (y >= bottom) break;
        const std::string text = GetRowText(row);
        if (text.empty()) break;
        m_TextSurface.DrawText(text.c_str(), m_pFont, mw::FixedPoint(kTextX), mw::FixedPoint(static_cast<std::int32_t>(y)),
                               row == m_SelectedRow ? m_SelectedStyle : m_NormalStyle);
    }
}

// m_FirstVisibleRow is left alone here; FollowSelection, at the end of HandleInput, pulls it back
// to the selected row 0.
void DebugSettingsOverlay::ShowRoot() {
    m_Category = kRootCategory;
    m_SelectedRow = 0;
    m_RowCount = CategoryCount();
}

void DebugSettingsOverlay::OpenSelectedCategory() {
    // The selected row is the category's position in map order, the same order in which the root
    // page lists them.
    const std::string* name = CategoryName(m_SelectedRow);
    if (!name) return;
    const mw::Settings* settings = mw::Settings::s_pSettings;
    m_Category = *name;
    m_SelectedRow = 0;
    m_RowCount = settings ? settings->GetSettingCount(m_Category) : 0;
}

void DebugSettingsOverlay::StepSelectedValue(int direction) {
    mw::Setting* setting = GetRowSetting(m_SelectedRow);
    if (!setting) return;
    // In 64 bits, so that a step past the top of the number range clamps to the maximum
    // instead of wrapping to the minimum.
    const std::int64_t step = setting->m_Step.Raw();
    std::int64_t value = static_cast<std::int64_t>(setting->m_Value.Raw()) + (direction > 0 ? step : -step);
    // Clamping can leave the step grid: with maximum 10 and step 3, a value of 9 goes up to 10,
    // and a step down then gives 7.
    if (value < setting->m_Min.Raw()) value = setting->m_Min.Raw();
    if (value >= setting->m_Max.Raw()) value = setting->m_Max.Raw();
    setting->SetValue(mw::FixedPoint::FromRaw(static_cast<std::int32_t>(value)));
}

// A new press acts at once. A held button acts again only when more than kRepeatMs has passed
// since the last direction input, and each use restarts that wait. The four directions share the
// one timer.
bool DebugSettingsOverlay::Repeats(std::uint32_t triggered, std::uint32_t held, std::uint32_t bit) const {
    if (triggered & bit) return true;
    return (held & bit) != 0 && m_Clock - m_LastInputTime > kRepeatMs;
}

// Scrolls just far enough to show the selection: with 10 rows a page and first row 0, selecting
// row 10 makes row 1 the first. The sum is 64-bit so that it cannot wrap.
void DebugSettingsOverlay::FollowSelection() {
    if (m_SelectedRow < m_FirstVisibleRow) m_FirstVisibleRow = m_SelectedRow;
    else if (m_SelectedRow >= static_cast<std::uint64_t>(m_FirstVisibleRow) + m_RowsPerPage)
        m_FirstVisibleRow = m_SelectedRow - m_RowsPerPage + 1;
}

// Performs at most one action per call, tested in the order up, down, right, left, back, open. The
// result tells whether the input was used.
bool DebugSettingsOverlay::HandleInput() {
    std::uint32_t triggered = 0, held = 0;
    if (mw::Input* input = mw::Input::s_pInput) {
        if (mw::Controller* controller = input->GetController(0)) {
            triggered = controller->GetTriggeredButtons(mw::BUTTON_ALL);
            held = controller->GetHeldButtons(mw::BUTTON_ALL);
        }
    }
    bool topLeft = false, topRight = false;
    const mw::Screen::MultiTouchState* touch = mw::FirstTouch(mw::ScreenManager::Get());
    if (touch && touch->m_bPressed) {
        const mw::Vector2& at = touch->m_LastPosition;
        std::int32_t width = 0, height = 0;
        ScreenSize(width, height);
        const mw::FixedPoint corner(kCornerSize);
        // A new touch in the top left corner works like B, and one in the top right corner like A.
        topLeft = at.x <= corner && at.y <= corner;
        topRight = at.x >= mw::FixedPoint(width - kCornerSize) && at.y <= corner;
    }

    bool used = false;
    if (Repeats(triggered, held, mw::BUTTON_DPAD_UP)) {
        m_LastInputTime = m_Clock;
        if (m_SelectedRow > 0) --m_SelectedRow;
        // Counts as used even when the selection is already at the top and stays where it is.
        m_bDirty = used = true;
    } else if (Repeats(triggered, held, mw::BUTTON_DPAD_DOWN)) {
        m_LastInputTime = m_Clock;
        // Written as an addition because m_RowCount - 1 would wrap on an empty page and let the
        // selection run on.
        if (m_SelectedRow + 1 < m_RowCount) ++m_SelectedRow;
        m_bDirty = used = true;
    } else if (Repeats(triggered, held, mw::BUTTON_DPAD_RIGHT)) {
        m_LastInputTime = m_Clock;
        // Right has two meanings: it enters a category on the root page and raises the value on a
        // category page.
        if (IsRootPage()) OpenSelectedCategory();
        else StepSelectedValue(+1);
        m_bDirty = used = true;
    } else if (Repeats(triggered, held, mw::BUTTON_DPAD_LEFT)) {
        m_LastInputTime = m_Clock;
        if (!IsRootPage()) StepSelectedValue(-1);
        m_bDirty = used = true;
    } else if ((triggered & mw::BUTTON_B) || topLeft) {
        // On the root page there is nothing to go back to, so the input is reported as unused.
        if (!IsRootPage()) {
            ShowRoot();
            m_bDirty = used = true;
        }
    } else if ((triggered & mw::BUTTON_A) || topRight) {
        if (IsRootPage()) {
            OpenSelectedCategory();
            m_bDirty = used = true;
        }
    }
    // Runs after any change of selection or page, so the scroll position fits before Update draws
    // the page.
    if (used || m_bDirty) FollowSelection();
    return used;
}

} // namespace mwfw
