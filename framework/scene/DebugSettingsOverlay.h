#ifndef MWFW_DEBUGSETTINGSOVERLAY_H
#define MWFW_DEBUGSETTINGSOVERLAY_H

#include <cstdint>
#include <string>

#include "engine/anim/AnimationEngine.h"
#include "engine/screen/Window.h"
#include "engine/text/TextProperties.h"
#include "engine/text/TextSurface.h"

namespace mw {
class Font;
class Setting;
}

namespace mwfw {

// A full-screen browser and editor of the debug settings registry. The first page
// ("Root") lists the categories; a category's page lists its settings with their values.
// Up and down move the selection (held, they repeat every 120 ms of update time), right
// opens a category or steps a value up, left steps it down (clamped to the setting's
// range, applied to the registry at once, never saved); B or a tap in the top-left
// corner goes back to the first page, A or a tap in the top-right corner opens the
// selected category. Input it does not use (B on the first page, A on a category page)
// is left to its scene, which leaves on it.
class DebugSettingsOverlay : public mw::Window {
    MW_DECLARE_RTTI
public:
    static const char* const kRootCategory;   // "Root": the first page
    static const char* const kFontName;       // "Debug"
    static const std::uint32_t kFontSize = 9;
    static const std::uint32_t kGlyphCapacity = 3000;
    static const std::uint32_t kRepeatMs = 120;     // a held direction repeats after more than this
    static const std::int32_t kTextX = 10;          // pixels
    static const std::int32_t kCornerSize = 60;     // the touch corners, virtual pixels
    static const std::int32_t kPageMargin = 20;     // window height not given to rows
    static const std::uint32_t kValueChars = 20;    // the value's buffer
    static const std::uint32_t kLineChars = 62;     // a setting's line is cut to this

    // Takes the screen's virtual size for the background; the font is loaded by Open.
    DebugSettingsOverlay();
    ~DebugSettingsOverlay() override;

    void Update(std::uint32_t ms) override;
    void Draw() override;
    // The font, the text surface and the first page (a visit always starts there).
    void Open() override;
    // Releases the font.
    void Close() override;
    // Controller 0 and the screen's first touch; true when the input was used.
    bool HandleInput() override;
    // Nothing; for derived overlays.
    virtual void Initialize();

    // The text of a row of the current page, as it is drawn; "" past the last row.
    std::string GetRowText(std::uint32_t row) const;
    // The setting of a row of the current category page, or null.
    mw::Setting* GetRowSetting(std::uint32_t row) const;

    const std::string& GetCategory() const { return m_Category; }
    std::uint32_t GetSelectedRow() const { return m_SelectedRow; }
    std::uint32_t GetFirstVisibleRow() const { return m_FirstVisibleRow; }
    std::uint32_t GetRowCount() const { return m_RowCount; }
    std::uint16_t GetRowsPerPage() const { return m_RowsPerPage; }
    std::uint32_t GetClock() const { return m_Clock; }
    std::uint32_t GetLastInputTime() const { return m_LastInputTime; }
    bool IsDirty() const { return m_bDirty; }
    mw::Font* GetFont() const { return m_pFont; }
    const mw::TextSurface& GetTextSurface() const { return m_TextSurface; }
    const mw::TextProperties& GetNormalStyle() const { return m_NormalStyle; }
    const mw::TextProperties& GetSelectedStyle() const { return m_SelectedStyle; }
    const std::int16_t* GetBackground() const { return m_Background; }

private:
    bool IsRootPage() const { return m_Category == kRootCategory; }
    // Pressed this frame, or held once the repeat time has passed.
    bool Repeats(std::uint32_t triggered, std::uint32_t held, std::uint32_t bit) const;
    void DrawPage();
    void ShowRoot();
    // Opens the category of the selected row; nothing when there is none.
    void OpenSelectedCategory();
    // Adds steps (+1 or -1) of the selected setting's step to its value, clamped.
    void StepSelectedValue(int direction);
    void FollowSelection();

    mw::AnimationEngine m_AnimationEngine;
    mw::TextProperties m_NormalStyle;
    mw::TextProperties m_SelectedStyle;
    mw::TextSurface m_TextSurface;
    mw::Font* m_pFont;
    std::uint16_t m_RowsPerPage;
    std::uint32_t m_FirstVisibleRow;
    std::uint32_t m_SelectedRow;
    std::string m_Category;
    std::uint32_t m_RowCount;
    std::uint32_t m_LastInputTime;
    std::uint32_t m_Clock;
    bool m_bDirty;
    std::int16_t m_Background[6 * 3]; // two triangles over the screen, (x, y, z) each
};

} // namespace mwfw

#endif
